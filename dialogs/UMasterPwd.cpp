#include "UMasterPwd.h"

#include "ui_UMasterPwd.h"

#include "PasswordFields.h"
#include "ServiceHost.h"
#include "catalog/uresstr.h"
#include "codec/SensorDefaults.h"
#include "dialogs/logic/LinkTurn.h"
#include "dialogs/logic/PasswordChecks.h"
#include "protocol/TDUT.h"
#include "ui/ErrorMark.h"
#include "ui/Look.h"

#include <QShowEvent>

namespace orsa {

namespace {

const QColor kUserTextColor(0, 0, 157);

} // namespace

TFMasterPwd::TFMasterPwd(TDUT &dut, IServiceHost &host, QWidget *parent)
    : TBorderlessDialog(parent), ui(std::make_unique<Ui::TFMasterPwd>()), m_dut(dut),
      m_turn(new LinkTurn(dut.link(), this)), m_host(host) {
    ui->setupUi(this);
    setupFrame({ui->PanBorder, ui->PanTitle, ui->LbTitle, ui->ImgFClose, look::dialogBackground()});
    QPalette palette = ui->LbUserText->palette();
    palette.setColor(QPalette::WindowText, kUserTextColor);
    ui->LbUserText->setPalette(palette);
    SetupPasswordField(ui->EdMasterPwd);
    TypeDigitsOnly(ui->EdMasterPwd);
    WatchFieldKeys(ui->EdMasterPwd, [this] { EdMasterPwdKeyPress(); });
    connect(ui->ChBPwdHide, &TMyChBox::clicked, this, &TFMasterPwd::ChBPwdHideClick);
    // Space or Enter toggles the box without a click: the field follows the box all the same.
    connect(ui->ChBPwdHide, &TMyChBox::changedByUser, this,
            [this] { SetCharactersHidden({ui->EdMasterPwd}, ui->ChBPwdHide->checked()); });
    connect(ui->MBtnChange, &TMyBCP::clicked, this, [this] { m_turn->run([this] { MBtnChangeClick(); }); });
    connect(ui->MBtnCancel, &TMyBCP::clicked, this, &TFMasterPwd::MBtnCancelClick);
    relabel();
}

TFMasterPwd::~TFMasterPwd() = default;

void TFMasterPwd::showEvent(QShowEvent *event) {
    if (!event->spontaneous())
        FormShow();
    TBorderlessDialog::showEvent(event);
}

void TFMasterPwd::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        relabel();
    }
    TBorderlessDialog::changeEvent(event);
}

void TFMasterPwd::relabel() {
    ui->MBtnCancel->setCaption(msg(msg_masterpwd_cancel));
    ui->MBtnChange->setCaption(msg(msg_masterpwd_reset));
    ui->ChBPwdHide->setCaption(msg(msg_masterpwd_hide));
}

void TFMasterPwd::FormShow() {
    ui->ChBPwdHide->setChecked(true);
    SetCharactersHidden({ui->EdMasterPwd}, true);
    clearRefusedMark(ui->EdMasterPwd);
    ui->EdMasterPwd->clear();
}

// Runs before the box changes its state: an unchecked box is about to be checked.
void TFMasterPwd::ChBPwdHideClick() {
    SetCharactersHidden({ui->EdMasterPwd}, !ui->ChBPwdHide->checked());
}

void TFMasterPwd::EdMasterPwdKeyPress() {
    clearRefusedMark(ui->EdMasterPwd);
}

void TFMasterPwd::refuse(const QString &text) {
    markRefused(ui->EdMasterPwd);
    m_host.StatMsg(StatError, text);
}

void TFMasterPwd::MBtnChangeClick() {
    const QString master = ui->EdMasterPwd->text();
    switch (CheckMasterPwd(master)) {
    case MasterPwdCheck::NotFourBytes:
        refuse(msg(msg_masterpwd_4));
        return;
    case MasterPwdCheck::WrongCharacters:
        refuse(msg(msg_masterpwd_wrong_char));
        return;
    case MasterPwdCheck::Passed:
        break;
    }
    // A refusal has been reported by the sensor object.
    if (!m_dut.MasterReset(master))
        return;
    m_host.StatMsg(StatSuccess, msg(msg_masterpwd_pwd_rst));
    m_host.SetSettingsPassword(CurrentSensorDefaults().factoryPassword);
}

void TFMasterPwd::MBtnCancelClick() {
    close();
}

} // namespace orsa
