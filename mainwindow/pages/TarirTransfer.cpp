// The tare page's transfers: reading the sensor's table into the grid, writing the grid into the
// sensor, clearing the sensor's table.

#include "TarirPage.h"

#include "catalog/uresstr.h"
#include "dialogs/MsgDlg.h"
#include "mainwindow/PageHost.h"
#include "mainwindow/logic/DeferredActions.h"
#include "protocol/ChangeSink.h"
#include "protocol/TDUT.h"
#include "tare/TareTransfer.h"
#include "tare/model/TareTableModel.h"

#include <QCoreApplication>

namespace orsa {

// The common start of the three handlers; false when the handler must return.
bool TTarirPage::transferStart(int action) {
    if (!requireSensor())
        return false;
    if (host().TransferBusy())
        return false;
    return host().BeginHandler(action);
}

void TTarirPage::transferEnd() {
    host().ProgressHide();
    host().SetTransferBusy(false);
    host().SetPollEnabled(true);
}

void TTarirPage::MBtnGetTarTblClick(QObject *) {
    if (!transferStart(ActGetTarTbl))
        return;
    host().SetTransferBusy(true);
    if (dut().ReadCalibState()) {
        const TableReadPlan plan = planTableRead(dut().TableRows);
        if (plan.rowCount == 0)
            host().MsgDlg().ShowMsgDlg(MsgIconInformation, msg(msg_mfsc_tar_table),
                                       msg(msg_mfsc_tar_table_notexist), MsgDlgApply,
                                       msg(msg_mfsc_calibrst_cancel), QStringLiteral("ОК"));
        else if (readTableBlocks(plan.rowCount))
            reportTableRead(plan);
    }
    transferEnd();
}

// A row count past what a sensor holds, or a row within the count that comes back empty, comes
// from a damaged reply: the rows read stay on screen, but the table is not reported as read.
void TTarirPage::reportTableRead(const TableReadPlan &plan) {
    const int empty = firstEmptyReportedRow(dut().Table, plan.rowCount);
    if (plan.damaged)
        host().StatMsg(StatError, msg(msg_dutcmd_data_err));
    else if (empty >= 0)
        host().StatMsg(StatError, msg(msg_dutcmd_data_err) + QStringLiteral(": ") +
                                      emptyReportedRowText(dut().Table, plan.rowCount, empty));
    else
        host().StatMsg(StatSuccess, msg(msg_mfsc_tar_table_loadok));
}

// Rows already placed stay in the grid when a block fails.
bool TTarirPage::readTableBlocks(int rows) {
    const int blocks = tareBlockCount(rows);
    host().StatMsg(StatInfo, msg(msg_mfsc_tar_table_loading));
    host().ProgressSetRange(0, blocks);
    QCoreApplication::processEvents();
    for (int block = 0; block < blocks; ++block) {
        const int first = tareBlockStart(block);
        if (!dut().ReadTableRows(static_cast<uint8_t>(first)))
            return false;
        TareTable table = Table();
        mergeReadBlock(table, dut().Table, first);
        m_model->setTable(table);
        host().ProgressAdvance(1);
        QCoreApplication::processEvents();
    }
    return true;
}

void TTarirPage::MBtnTarTblWriteClick(QObject *) {
    if (!transferStart(ActTarTblWrite))
        return;
    host().SetTransferBusy(true);
    m_model->clearMark();
    const TableWritePlan plan = planTableWrite(Table());
    dut().Table = plan.image;
    if (!plan.ok()) {
        host().StatMsg(StatError, tableErrorText(plan));
        markCell(plan.error, true);
    } else if (writeTableBlocks(plan.blockCount, plan.rowCount)) {
        host().StatMsg(StatSuccess, msg(msg_mfsc_tar_table_writeok));
    }
    transferEnd();
}

// A number above its column's limit is named with its row: the grid shows it as typed, and the
// reason is not visible in the cell as an empty or non-numeric one is.
QString TTarirPage::tableErrorText(const TableWritePlan &plan) {
    const QString text = msg(msg_mfsc_tar_table_errin);
    if (plan.problem != TareCellProblem::TooLarge)
        return text;
    return text + QStringLiteral(": ") + plan.problemText(plan.error.row);
}

// The rows go out block by block and take effect only with the commit, which the settings password
// guards: a failure before it leaves the sensor's committed table as it was.
bool TTarirPage::writeTableBlocks(int blocks, int rows) {
    // The blocks and the commit are one operation of the service history, which keeps the table.
    ChangeScope scope(dut(), ChangeOperation::TareWrite);
    scope.record().hasTable = true;
    scope.record().table = QList<TableRow>(dut().Table.begin(), dut().Table.begin() + rows);
    host().StatMsg(StatInfo, msg(msg_mfsc_tar_table_writing));
    host().ProgressSetRange(0, blocks);
    QCoreApplication::processEvents();
    for (int block = 0; block < blocks; ++block) {
        if (!dut().WriteTableRows(static_cast<uint8_t>(tareBlockStart(block))))
            return false;
        host().ProgressAdvance(1);
    }
    return dut().CommitTable(static_cast<uint8_t>(rows));
}

void TTarirPage::MBtnClearTarTblDUTClick(QObject *) {
    if (!transferStart(ActClearTarTblDUT))
        return;
    const int answer = host().MsgDlg().ShowMsgDlg(
        MsgIconQuestion, msg(msg_mfsc_tartbl_empty), msg(msg_mfsc_tartbl_emptyquery), MsgDlgBoth,
        msg(msg_mfsc_calibrst_cancel), msg(msg_mfsc_tartbl_emptytbl));
    if (answer == DlgApplied && dut().ClearTable())
        host().StatMsg(StatSuccess, msg(msg_mfsc_tartbl_emptyok));
    host().SetPollEnabled(true);
}

} // namespace orsa
