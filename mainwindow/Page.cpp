/*
 * Gives pages their shared handler steps: pass the host's prologue, then show the page or check
 * for a sensor.
 */
#include "Page.h"

#include "PageHost.h"
#include "catalog/uresstr.h"
#include "protocol/TDUT.h"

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

bool TPage::requireSensor() {
    return requireSensor(msg(msg_mfsc_sens_no_connect));
}

bool TPage::requireSensor(const QString &missing) {
    if (dut().Connected)
        return true;
    m_host.StatMsg(StatError, missing);
    return false;
}

bool TPage::beginSensorAction(int action) {
    // The prologue comes first, so an action that is ignored or deferred reports no missing
    // sensor; a deferred one is checked when it runs.
    return m_host.BeginHandler(action) && requireSensor();
}

} // namespace orsa
