#include "UPwdChange.h"

#include "ui_UPwdChange.h"

#include "PasswordFields.h"
#include "ServiceHost.h"
#include "catalog/uresstr.h"
#include "dialogs/logic/LinkTurn.h"
#include "dialogs/logic/PasswordChecks.h"
#include "protocol/TDUT.h"
#include "ui/ErrorMark.h"
#include "ui/Look.h"

#include <QShowEvent>

namespace orsa {

TFPwdChange::TFPwdChange(TDUT &dut, IServiceHost &host, QWidget *parent)
    : TBorderlessDialog(parent), ui(std::make_unique<Ui::TFPwdChange>()), m_dut(dut),
      m_turn(new LinkTurn(dut.link(), this)), m_host(host) {
    ui->setupUi(this);
    setupFrame({ui->PanBorder, ui->PanTitle, ui->LbTitle, ui->ImgFClose, look::dialogBackground()});
    for (QLineEdit *field : {ui->EdCurPwd, ui->EdNewPwd, ui->EdNewPwdConform})
        SetupPasswordField(field);
    WatchFieldKeys(ui->EdCurPwd, [this] { EdCurPwdKeyPress(); });
    WatchFieldKeys(ui->EdNewPwd, [this] { EdNewPwdKeyPress(); });
    WatchFieldKeys(ui->EdNewPwdConform, [this] { EdNewPwdConformKeyPress(); });
    connect(ui->ChBPwdHide, &TMyChBox::clicked, this, &TFPwdChange::ChBPwdHideClick);
    // Space or Enter toggles the box without a click: the fields follow the box all the same.
    connect(ui->ChBPwdHide, &TMyChBox::changedByUser, this,
            [this] { showHidden(ui->ChBPwdHide->checked()); });
    connect(ui->MBtnChange, &TMyBCP::clicked, this, [this] { m_turn->run([this] { MBtnChangeClick(); }); });
    connect(ui->MBtnCancel, &TMyBCP::clicked, this, &TFPwdChange::MBtnCancelClick);
    relabel();
}

TFPwdChange::~TFPwdChange() = default;

void TFPwdChange::showEvent(QShowEvent *event) {
    if (!event->spontaneous())
        FormShow();
    TBorderlessDialog::showEvent(event);
}

void TFPwdChange::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        relabel();
    }
    TBorderlessDialog::changeEvent(event);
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
    showHidden(true);
}

// Runs before the box changes its state: an unchecked box is about to be checked.
void TFPwdChange::ChBPwdHideClick() {
    showHidden(!ui->ChBPwdHide->checked());
}

void TFPwdChange::showHidden(bool hidden) {
    SetCharactersHidden({ui->EdCurPwd, ui->EdNewPwd, ui->EdNewPwdConform}, hidden);
}

void TFPwdChange::EdCurPwdKeyPress() {
    clearRefusedMark(ui->EdCurPwd);
}

void TFPwdChange::EdNewPwdKeyPress() {
    clearRefusedMark(ui->EdNewPwd);
    clearRefusedMark(ui->EdNewPwdConform);
}

void TFPwdChange::EdNewPwdConformKeyPress() {
    EdNewPwdKeyPress();
}

void TFPwdChange::refuse(std::initializer_list<QWidget *> fields, const QString &text) {
    for (QWidget *field : fields)
        markRefused(field);
    m_host.StatMsg(StatError, text);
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
    if (m_dut.CheckPassword(current) != PwdAccepted) {
        refuse({ui->EdCurPwd}, msg(msg_pwdchange_pwd_fail));
        return;
    }
    // The sensor object reports the outcome itself, a refused settings password included.
    if (m_dut.ChangePassword(newPassword))
        m_host.SetSettingsPassword(newPassword);
}

void TFPwdChange::MBtnCancelClick() {
    close();
}

} // namespace orsa
