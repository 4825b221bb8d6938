#include "UPwdChange.h"

#include "ui_UPwdChange.h"

#include "PasswordFields.h"
#include "ServiceHost.h"
#include "catalog/uresstr.h"
#include "dialogs/logic/PasswordChecks.h"
#include "protocol/TDUT.h"
#include "ui/ErrorMark.h"
#include "ui/Look.h"

namespace orsa {

TFPwdChange::TFPwdChange(TDUT &dut, IServiceHost &host, QWidget *parent)
    : TPasswordDialog(dut, host, parent), ui(std::make_unique<Ui::TFPwdChange>()) {
    ui->setupUi(this);
    setupFrame({ui->PanBorder, ui->PanTitle, ui->LbTitle, ui->ImgFClose, look::dialogBackground()});
    for (QLineEdit *field : {ui->EdCurPwd, ui->EdNewPwd, ui->EdNewPwdConform})
        SetupPasswordField(field);
    WatchFieldKeys(ui->EdCurPwd, [this] { EdCurPwdKeyPress(); });
    WatchFieldKeys(ui->EdNewPwd, [this] { EdNewPwdKeyPress(); });
    WatchFieldKeys(ui->EdNewPwdConform, [this] { EdNewPwdConformKeyPress(); });
    connectControls(ui->ChBPwdHide, ui->MBtnChange, ui->MBtnCancel);
    relabel();
}

TFPwdChange::~TFPwdChange() = default;

void TFPwdChange::retranslate() {
    ui->retranslateUi(this);
    relabel();
}

void TFPwdChange::relabel() {
    ui->MBtnCancel->setCaption(msg(msg_pwdchange_cancel));
    ui->MBtnChange->setCaption(msg(msg_pwdchange_change));
    ui->ChBPwdHide->setCaption(msg(msg_pwdchange_hide));
}

void TFPwdChange::FormShow() {
    ui->ChBPwdHide->setChecked(true);
    for (QLineEdit *field : {ui->EdCurPwd, ui->EdNewPwd, ui->EdNewPwdConform}) {
        field->clear();
        clearRefusedMark(field);
    }
    // Masks the fields even when the box was already checked and setChecked changed nothing.
    showHidden(true);
}

void TFPwdChange::showHidden(bool hidden) {
    SetCharactersHidden({ui->EdCurPwd, ui->EdNewPwd, ui->EdNewPwdConform}, hidden);
}

void TFPwdChange::EdCurPwdKeyPress() {
    clearRefusedMark(ui->EdCurPwd);
}

void TFPwdChange::EdNewPwdKeyPress() {
    clearRefusedMark(ui->EdNewPwd);
    // A mismatch marks both fields, so a key in either one clears both marks.
    clearRefusedMark(ui->EdNewPwdConform);
}

void TFPwdChange::EdNewPwdConformKeyPress() {
    EdNewPwdKeyPress();
}

void TFPwdChange::MBtnChangeClick() {
    const QString current = ui->EdCurPwd->text();
    const QString newPassword = ui->EdNewPwd->text();
    switch (CheckPwdChange(current, newPassword, ui->EdNewPwdConform->text())) {
    case PwdChangeCheck::CurrentNotFourBytes:
        refuse({ui->EdCurPwd}, msg(msg_pwdchange_pwd_fail));
        return;
    case PwdChangeCheck::NotIdentical:
        refuse({ui->EdNewPwd, ui->EdNewPwdConform}, msg(msg_pwdchange_notidentical));
        return;
    case PwdChangeCheck::NewNotFourBytes:
        refuse({ui->EdNewPwd}, msg(msg_pwdchange_pwd_4));
        return;
    case PwdChangeCheck::Passed:
        break;
    }
    if (const int check = dut().CheckPassword(current); check != PwdAccepted) {
        // A damaged reply judged nothing: the current password is not marked as wrong.
        if (check == PwdNoReply && dut().ReplyArrived())
            refuse({}, msg(msg_dutcmd_pwd_reply_faulty));
        else
            refuse({ui->EdCurPwd}, msg(msg_pwdchange_pwd_fail));
        return;
    }
    // The sensor object reports the outcome itself, a refused settings password included.
    if (dut().ChangePassword(newPassword))
        host().SetSettingsPassword(newPassword);
}

} // namespace orsa
