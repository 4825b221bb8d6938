#include "ServicePage.h"

#include "ui_ServicePage.h"

#include "AnalogOutputInput.h"
#include "dialogs/MsgDlg.h"
#include "dialogs/PasswordFields.h"
#include "dialogs/UFwUpd.h"
#include "dialogs/UMasterPwd.h"
#include "dialogs/UPwdChange.h"
#include "mainwindow/PageHost.h"
#include "protocol/TDUT.h"
#include "ui/ErrorMark.h"
#include "ui/uresstr.h"

#include <QDialog>
#include <QLineEdit>

namespace orsa {

namespace {

// The General page's settings-password field, named as the forms name it.
constexpr char kPasswordField[] = "EdDUTPwd";

} // namespace

TServicePage::TServicePage(TPageHost &host, QWidget *parent)
    : TPage(host, PageService, parent), ui(std::make_unique<Ui::TServicePage>()) {
    ui->setupUi(this);
    // The analog-output panel is complete but not offered.
    ui->BCPServiceDAC->setVisible(false);
    setUpDacFields();
    connect(ui->MBtnPwdChange, &TMyBCP::clicked, this, &TServicePage::MBtnPwdChangeClick);
    connect(ui->MBtnResetPwd, &TMyBCP::clicked, this, &TServicePage::MBtnResetPwdClick);
    connect(ui->MBtnFwUpd, &TMyBCP::clicked, this, &TServicePage::MBtnFwUpdClick);
    connect(ui->MBtnDefault, &TMyBCP::clicked, this, &TServicePage::MBtnDefaultClick);
    connect(ui->MBtnRestartDUT, &TMyBCP::clicked, this, &TServicePage::MBtnRestartDUTClick);
    connect(ui->MBtnDAC_Save, &TMyBCP::clicked, this, &TServicePage::MBtnDAC_SaveClick);
    Relabel();
}

TServicePage::~TServicePage() = default;

void TServicePage::setUpDacFields() {
    for (QLineEdit *field : {ui->EdDAC_Vdd, ui->EdDAC_VMin, ui->EdDAC_VMax}) {
        TypeDigitsOnly(field);
        WatchFieldKeys(field, [field] { clearRefusedMark(field); });
    }
}

void TServicePage::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        Relabel();
    }
    TPage::changeEvent(event);
}

void TServicePage::Relabel() {
    ui->MBtnPwdChange->setCaption(msg(msg_serv_pwd_change));
    ui->MBtnResetPwd->setCaption(msg(msg_serv_pwd_reset));
    ui->MBtnFwUpd->setCaption(msg(msg_serv_fw_update));
    ui->MBtnDefault->setCaption(msg(msg_serv_default));
    ui->MBtnRestartDUT->setCaption(msg(msg_serv_reboot));
}

// --- the dialogs' way to the main window ---

void TServicePage::statMsg(int kind, const QString &text) {
    host().StatMsg(kind, text);
}

QString TServicePage::settingsPassword() const {
    const DutHost *window = dut().host();
    return window ? window->SettingsPassword() : QString();
}

void TServicePage::setSettingsPassword(const QString &text) {
    const TPage *general = host().Page(PageGeneral);
    if (auto *field = general ? general->findChild<QLineEdit *>(QLatin1String(kPasswordField)) : nullptr)
        field->setText(text);
}

void TServicePage::returnToGeneralPage() {
    host().RunPageHandler(PageGeneral);
}

// --- handlers ---

void TServicePage::showWhenConnected(QWidget *dialog) {
    if (!dut().Connected) {
        host().StatMsg(StatError, msg(msg_mfsc_noconnect));
        return;
    }
    if (auto *modal = qobject_cast<QDialog *>(dialog))
        modal->exec();
}

void TServicePage::MBtnPwdChangeClick() {
    showWhenConnected(host().Dialogs().FPwdChange);
}

void TServicePage::MBtnResetPwdClick() {
    showWhenConnected(host().Dialogs().FMasterPwd);
}

void TServicePage::MBtnFwUpdClick() {
    if (TFFWUpd *dialog = host().Dialogs().FFWUpd)
        dialog->exec();
}

void TServicePage::MBtnDefaultClick() {
    const int answer =
        host().MsgDlg().ShowMsgDlg(MsgIconWarning, msg(msg_serv_default), msg(msg_serv_default_query),
                                   MsgDlgBoth, msg(msg_mfsc_calibrst_cancel), msg(msg_masterpwd_reset));
    if (answer != DlgApplied)
        return;
    if (dut().FactoryReset())
        host().StatMsg(StatSuccess, msg(msg_serv_default_ok));
    else
        host().StatMsg(StatError, msg(msg_serv_default_err));
}

void TServicePage::MBtnRestartDUTClick() {
    if (!dut().Connected) {
        host().StatMsg(StatError, msg(msg_mfsc_noconnect));
        return;
    }
    if (dut().Restart())
        host().StatMsg(StatSuccess, msg(msg_mfsc_reboot_send));
}

void TServicePage::MBtnDAC_SaveClick() {
    const QList<QLineEdit *> fields{ui->EdDAC_Vdd, ui->EdDAC_VMax, ui->EdDAC_VMin};
    const AnalogOutputCheck check =
        CheckAnalogOutput(ui->EdDAC_Vdd->text(), ui->EdDAC_VMax->text(), ui->EdDAC_VMin->text());
    if (check.badField >= 0 || !check.valid) {
        if (check.badField >= 0)
            markRefused(fields[check.badField]);
        else
            for (QLineEdit *field : fields)
                markRefused(field);
        host().StatMsg(StatError, msg(msg_dac_paramerr));
        return;
    }
    const AnalogOutput &out = check.value;
    if (dut().WriteAnalogOutput(out.vdd, out.vmax, out.vmin))
        host().StatMsg(StatSuccess, msg(msg_mfsc_savesett_ok));
    else
        host().StatMsg(StatError, msg(msg_mfsc_savesett_err));
}

} // namespace orsa
