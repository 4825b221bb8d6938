/*
 * Takes the master password, checks its form locally and has the sensor reset its user password.
 * The class fills in the steps of TPasswordDialog: preparing the field on show, masking it,
 * retranslating and handling the reset button. The host's status line and settings password are
 * touched here only after MasterReset has succeeded.
 */
#include "UMasterPwd.h"

#include "ui_UMasterPwd.h"

#include "PasswordFields.h"
#include "ServiceHost.h"
#include "catalog/uresstr.h"
#include "codec/SensorDefaults.h"
#include "dialogs/logic/PasswordChecks.h"
#include "protocol/TDUT.h"
#include "ui/ErrorMark.h"
#include "ui/Look.h"

namespace orsa {

namespace {

const QColor kUserTextColor(0, 0, 157);

} // namespace

TFMasterPwd::TFMasterPwd(TDUT &dut, IServiceHost &host, QWidget *parent)
    : TPasswordDialog(dut, host, parent), ui(std::make_unique<Ui::TFMasterPwd>()) {
    ui->setupUi(this);
    setupFrame({ui->PanBorder, ui->PanTitle, ui->LbTitle, ui->ImgFClose, look::dialogBackground()});
    QPalette palette = ui->LbUserText->palette();
    palette.setColor(QPalette::WindowText, kUserTextColor);
    ui->LbUserText->setPalette(palette);
    SetupPasswordField(ui->EdMasterPwd);
    TypeDigitsOnly(ui->EdMasterPwd);
    WatchFieldKeys(ui->EdMasterPwd, [this] { EdMasterPwdKeyPress(); });
    connectControls(ui->ChBPwdHide, ui->MBtnChange, ui->MBtnCancel);
    relabel();
}

TFMasterPwd::~TFMasterPwd() = default;

void TFMasterPwd::retranslate() {
    ui->retranslateUi(this);
    relabel();
}

void TFMasterPwd::relabel() {
    ui->MBtnCancel->setCaption(msg(msg_masterpwd_cancel));
    ui->MBtnChange->setCaption(msg(msg_masterpwd_reset));
    ui->ChBPwdHide->setCaption(msg(msg_masterpwd_hide));
}

void TFMasterPwd::FormShow() {
    ui->ChBPwdHide->setChecked(true);
    // Called directly as well, so that the field is masked even when the box was already checked
    // and its state did not change.
    showHidden(true);
    clearRefusedMark(ui->EdMasterPwd);
    ui->EdMasterPwd->clear();
}

void TFMasterPwd::showHidden(bool hidden) {
    SetCharactersHidden({ui->EdMasterPwd}, hidden);
}

void TFMasterPwd::EdMasterPwdKeyPress() {
    clearRefusedMark(ui->EdMasterPwd);
}

// An entry of the wrong length or with wrong characters is refused before anything goes to the
// sensor. One that passes can still be turned down by MasterReset, and then the host's password
// field keeps its value.
void TFMasterPwd::MBtnChangeClick() {
    const QString master = ui->EdMasterPwd->text();
    switch (CheckMasterPwd(master)) {
    case MasterPwdCheck::NotFourBytes:
        refuse({ui->EdMasterPwd}, msg(msg_masterpwd_4));
        return;
    case MasterPwdCheck::WrongCharacters:
        refuse({ui->EdMasterPwd}, msg(msg_masterpwd_wrong_char));
        return;
    case MasterPwdCheck::Passed:
        break;
    }
    // A refusal has been reported by the sensor object.
    if (!dut().MasterReset(master))
        return;
    host().StatMsg(StatSuccess, msg(msg_masterpwd_pwd_rst));
    host().SetSettingsPassword(CurrentSensorDefaults().factoryPassword);
}

} // namespace orsa
