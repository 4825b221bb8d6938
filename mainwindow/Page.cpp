#include "Page.h"

#include "PageHost.h"

namespace orsa {

TPage::TPage(IPageHost &host, PageId id, QWidget *parent) : QWidget(parent), m_host(host), m_id(id) {
    setObjectName(PageName(id));
}

TDUT &TPage::dut() const {
    return m_host.Dut();
}

void TPage::MenuClick(QObject *) {
    EnterPage();
}

bool TPage::EnterPage() {
    if (!m_host.BeginHandler(PageAction(m_id)))
        return false;
    m_host.ShowPage(m_id);
    return true;
}

} // namespace orsa
