// The tare page's taring without a full fill, offered in the grid's menu: rows taken while a full
// tank is drained, and a table calculated from the tank's geometry. The page's own controls stay
// as they are; the menu shows which way rows are added.

#include "TarirPage.h"

#include "catalog/uresstr.h"
#include "dialogs/MsgDlg.h"
#include "dialogs/UDrainStart.h"
#include "dialogs/UTankGeometry.h"
#include "mainwindow/PageHost.h"
#include "protocol/TDUT.h"
#include "tare/TareEdit.h"
#include "tare/model/TareTableModel.h"
#include "ui_TarirPage.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

namespace orsa {

void TTarirPage::setUpModeMenu() {
    m_drainStart = new TFDrainStart(this);
    m_geometry = new TFTankGeometry(this);
    PopMenuTarTbl->addSeparator();
    auto *modes = new QActionGroup(this);
    TarirFill = modes->addAction(msg(msg_tar_filling));
    TarirFill->setObjectName(QStringLiteral("TarirFill"));
    TarirDrain = modes->addAction(msg(msg_tar_draining));
    TarirDrain->setObjectName(QStringLiteral("TarirDrain"));
    for (QAction *mode : {TarirFill, TarirDrain}) {
        mode->setCheckable(true);
        PopMenuTarTbl->addAction(mode);
    }
    PopMenuTarTbl->addSeparator();
    TarirGeometry = PopMenuTarTbl->addAction(msg(msg_tar_geometry));
    TarirGeometry->setObjectName(QStringLiteral("TarirGeometry"));
    showMode();

    connect(TarirFill, &QAction::triggered, this, [this] { TarirFillClick(TarirFill); });
    connect(TarirDrain, &QAction::triggered, this, [this] { TarirDrainClick(TarirDrain); });
    connect(TarirGeometry, &QAction::triggered, this, [this] { TarirGeometryClick(TarirGeometry); });
    // A running table read or write owns the grid: the calculated table waits until it ends.
    connect(PopMenuTarTbl, &QMenu::aboutToShow, this,
            [this] { TarirGeometry->setEnabled(!host().TransferBusy()); });
}

void TTarirPage::relabelModeMenu() {
    TarirFill->setText(msg(msg_tar_filling));
    TarirDrain->setText(msg(msg_tar_draining));
    TarirGeometry->setText(msg(msg_tar_geometry));
}

// The menu's check marks follow the mode, also after a cancelled drain start.
void TTarirPage::showMode() {
    TarirFill->setChecked(!Draining());
    TarirDrain->setChecked(Draining());
}

void TTarirPage::TarirFillClick(QObject *) {
    m_fullVolume.reset();
    showMode();
    host().StatMsg(StatInfo, QCoreApplication::translate("TTarirPage", "Тарирование наполнением"));
}

// The full volume is asked each time, so that a drain can start again from another tank.
void TTarirPage::TarirDrainClick(QObject *) {
    const std::optional<int> fullVolume = m_drainStart->AskFullVolume(m_fullVolume.value_or(200));
    if (fullVolume)
        m_fullVolume = fullVolume;
    showMode();
    if (fullVolume)
        host().StatMsg(
            StatInfo,
            QCoreApplication::translate("TTarirPage", "Тарирование сливом от %1 л").arg(*fullVolume));
}

// Rows go in at the top, so the table rises from its first row to the full volume in its last.
void TTarirPage::addDrainingRow() {
    const int fullVolume = *m_fullVolume;
    TareTable table = Table();
    const bool starting = !isDrainUnderway(table, fullVolume);
    if (starting && holdsEnteredRows(table) && !confirmReplacingTable())
        return;
    const AddRowResult result = addDrainedRow(table, fullVolume, ui->BCTBTarirStep->value(), newRowValue());
    if (result.status == AddRowStatus::Added && starting) {
        m_model->setTable(table);
    } else if (result.status == AddRowStatus::Added) {
        m_model->insertRows(0, 1);
        for (int column : {TareColVolume, TareColValue})
            m_model->setData(m_model->indexOfCell(1, column), table.text(1, column));
    }
    if (result.status == AddRowStatus::Added)
        ui->STGTarTbl->scrollToTop();
    showAddRowResult(result);
}

// The calculated table replaces the grid once the user agrees; nothing talks to the sensor, but a
// running table read or write owns the grid until it ends.
void TTarirPage::TarirGeometryClick(QObject *) {
    if (host().TransferBusy() || m_geometry->exec() != QDialog::Accepted)
        return;
    if (holdsEnteredRows(Table()) && !confirmReplacingTable())
        return;
    m_model->setTable(m_geometry->Result().table);
    ui->STGTarTbl->scrollToTop();
    host().StatMsg(StatSuccess, m_geometry->SummaryText());
}

bool TTarirPage::confirmReplacingTable() {
    return host().MsgDlg().ShowMsgDlg(
               MsgIconQuestion, msg(msg_mfsc_tartbl_empty), msg(msg_mfsc_tartbl_emptyquerypc), MsgDlgBoth,
               msg(msg_mfsc_calibrst_cancel), msg(msg_mfsc_tartbl_emptytbl)) == DlgApplied;
}

} // namespace orsa
