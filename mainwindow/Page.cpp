#include "Page.h"

#include "PageHost.h"
#include "catalog/uresstr.h"
#include "dialogs/MsgDlg.h"
#include "files/SaveName.h"
#include "protocol/TDUT.h"

#include <QFileInfo>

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

QString TPage::saveNameAsked(const QString &chosen, const QString &filters, const QString &selected) {
    const QString path = ResolveSaveName(chosen, filters, selected).path;
    if (path == chosen || !QFileInfo::exists(path))
        return path;
    const int answer = m_host.MsgDlg().ShowMsgDlg(
        MsgIconQuestion, msg(msg_file_replace_title), msg(msg_file_replace).arg(QFileInfo(path).fileName()),
        MsgDlgBoth, msg(msg_mfsc_calibrst_cancel), msg(msg_file_replace_apply));
    return answer == DlgApplied ? path : QString();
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
