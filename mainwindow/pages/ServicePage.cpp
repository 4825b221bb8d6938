#include "ServicePage.h"

#include "ui_ServicePage.h"

#include "AnalogOutputInput.h"
#ifdef ORSA_HAVE_HISTORY
#include "HistoryWindow.h"
#endif
#include "catalog/uresstr.h"
#include "dialogs/MsgDlg.h"
#include "dialogs/PasswordFields.h"
#include "dialogs/UFwUpd.h"
#include "dialogs/UMasterPwd.h"
#include "dialogs/UPwdChange.h"
#include "dialogs/logic/FileFilter.h"
#include "mainwindow/PageHost.h"
#include "print/ReportPreview.h"
#include "protocol/TDUT.h"
#include "service/ProfileApply.h"
#include "service/print/PassportReport.h"
#include "ui/ErrorMark.h"

#include <QDialog>
#include <QEvent>
#include <QLineEdit>

#include <algorithm>

namespace orsa {

namespace {

// Between the specified panels: 8 above the first, 56 from one panel's top to the next.
constexpr int kPanelGap = 8;
constexpr int kPanelStep = 56;

// The comparison ignores case: "tank" becomes "tank.json", while "tank.JSON" stays as typed.
QString withExtension(QString path, const QString &extension) {
    if (!path.endsWith(extension, Qt::CaseInsensitive))
        path += extension;
    return path;
}

} // namespace

TServicePage::TServicePage(IPageHost &host, QWidget *parent)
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
    connect(ui->MBtnProfileSave, &TMyBCP::clicked, this, &TServicePage::MBtnProfileSaveClick);
    connect(ui->MBtnProfileApply, &TMyBCP::clicked, this, &TServicePage::MBtnProfileApplyClick);
    connect(ui->MBtnPassport, &TMyBCP::clicked, this, &TServicePage::MBtnPassportClick);
    m_showDocument = [](QWidget *parent, const PrintedDocument &document) {
        showReportPreview(document, parent);
    };
#ifdef ORSA_HAVE_HISTORY
    m_history = new THistoryWindow(this);
    connect(ui->MBtnHistory, &TMyBCP::clicked, this, &TServicePage::MBtnHistoryClick);
    // The installation typed for the passport is the one the changes made now are recorded with.
    const auto installation = [this] {
        if (IWindowHistory *history = this->host().History())
            history->SetInstallation(ui->EdPassVehicle->text(), ui->EdPassTank->text());
    };
    connect(ui->EdPassVehicle, &QLineEdit::textChanged, this, installation);
    connect(ui->EdPassTank, &QLineEdit::textChanged, this, installation);
#else
    ui->BCPServiceHistory->setVisible(false);
#endif
    m_formMinimumHeight = minimumHeight();
    ui->BCPServiceDAC->installEventFilter(this);
    placeDocumentPanels();
    Relabel();
}

TServicePage::~TServicePage() = default;

void TServicePage::setFileChooser(TareFileChooser chooser) {
#ifdef ORSA_HAVE_HISTORY
    m_history->setFileChooser(chooser);
#endif
    m_chooseFile = std::move(chooser);
}

void TServicePage::setDocumentViewer(DocumentViewer viewer) {
#ifdef ORSA_HAVE_HISTORY
    m_history->setDocumentViewer(viewer);
#endif
    m_showDocument = std::move(viewer);
}

void TServicePage::setUpDacFields() {
    for (QLineEdit *field : {ui->EdDAC_Vdd, ui->EdDAC_VMin, ui->EdDAC_VMax}) {
        TypeDigitsOnly(field);
        // The field is captured by value, as the callback runs long after this loop; it takes the
        // refusal mark off that one field.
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

bool TServicePage::eventFilter(QObject *watched, QEvent *event) {
    // Showing or hiding the analog-output panel moves the panels below it, so the layout is worked
    // out again at both events.
    if (watched == ui->BCPServiceDAC && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        placeDocumentPanels();
    return TPage::eventFilter(watched, event);
}

// The analog-output panel keeps its place when it is shown; the added panels then move below it.
void TServicePage::placeDocumentPanels() {
    const QWidget *above = ui->BCPServiceDAC->isVisibleTo(this) ? ui->BCPServiceDAC : ui->BCPServiceResetDUT;
    const int top =
        above == ui->BCPServiceDAC ? above->geometry().bottom() + 1 + kPanelGap : above->y() + kPanelStep;
    ui->BCPServiceProfile->move(ui->BCPServiceProfile->x(), top);
    ui->BCPServicePassport->move(ui->BCPServicePassport->x(), top + kPanelStep);
    ui->BCPServiceHistory->move(ui->BCPServiceHistory->x(), top + 2 * kPanelStep);
    // The page's scroll box reaches the lowest panel.
    const QWidget *lowest =
        ui->BCPServiceHistory->isHidden() ? ui->BCPServicePassport : ui->BCPServiceHistory;
    setMinimumHeight(std::max(m_formMinimumHeight, lowest->geometry().bottom() + 1 + kPanelGap));
}

void TServicePage::Relabel() {
    ui->MBtnPwdChange->setCaption(msg(msg_serv_pwd_change));
    ui->MBtnResetPwd->setCaption(msg(msg_serv_pwd_reset));
    ui->MBtnFwUpd->setCaption(msg(msg_serv_fw_update));
    ui->MBtnDefault->setCaption(msg(msg_serv_default));
    ui->MBtnRestartDUT->setCaption(msg(msg_serv_reboot));
    ui->MBtnProfileSave->setCaption(msg(msg_prof_save));
    ui->MBtnProfileApply->setCaption(msg(msg_prof_apply));
    ui->MBtnPassport->setCaption(msg(msg_pass_button));
    ui->MBtnHistory->setCaption(msg(msg_hist_button));
#ifdef ORSA_HAVE_HISTORY
    m_history->relabel();
#endif
}

// --- the dialogs' way to the main window ---

void TServicePage::StatMsg(int kind, const QString &text) {
    host().StatMsg(kind, text);
}

QString TServicePage::SettingsPassword() const {
    // The sensor object may have no host set; the password is then empty.
    const IDutHost *window = dut().host();
    return window ? window->SettingsPassword() : QString();
}

void TServicePage::SetSettingsPassword(const QString &text) {
    host().SetSettingsPassword(text);
}

void TServicePage::ReturnToGeneralPage() {
    host().RunPageHandler(PageGeneral);
}

// --- handlers ---

void TServicePage::showWhenConnected(QWidget *dialog) {
    if (!requireSensor(msg(msg_mfsc_noconnect)))
        return;
    // The cast gives null for a missing dialog or a widget of another kind, and then nothing is
    // opened.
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
    // Unlike the two password dialogs, this one opens without a connected sensor.
    if (TFFWUpd *dialog = host().Dialogs().FFWUpd)
        dialog->exec();
}

void TServicePage::MBtnDefaultClick() {
    const int answer =
        host().MsgDlg().ShowMsgDlg(MsgIconWarning, msg(msg_serv_default), msg(msg_serv_default_query),
                                   MsgDlgBoth, msg(msg_mfsc_calibrst_cancel), msg(msg_masterpwd_reset));
    // Closing or cancelling the question leaves the sensor untouched.
    if (answer != DlgApplied)
        return;
    if (dut().FactoryReset())
        host().StatMsg(StatSuccess, msg(msg_serv_default_ok));
    else
        host().StatMsg(StatError, msg(msg_serv_default_err));
}

void TServicePage::MBtnRestartDUTClick() {
    if (!requireSensor(msg(msg_mfsc_noconnect)))
        return;
    if (dut().Restart())
        host().StatMsg(StatSuccess, msg(msg_mfsc_reboot_send));
}

void TServicePage::MBtnDAC_SaveClick() {
    // The order matches the arguments of CheckAnalogOutput(), because badField is used as an index
    // into this list.
    const QList<QLineEdit *> fields{ui->EdDAC_Vdd, ui->EdDAC_VMax, ui->EdDAC_VMin};
    const AnalogOutputCheck check =
        CheckAnalogOutput(ui->EdDAC_Vdd->text(), ui->EdDAC_VMax->text(), ui->EdDAC_VMin->text());
    if (check.badField >= 0 || !check.valid) {
        // A badField of 0 or more names one field to mark. A negative one with an invalid result
        // means that the values do not fit together, so all three are marked.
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

// --- profiles and the passport ---

bool TServicePage::beginTransfer() {
    // A true result obliges the caller to call endTransfer() on every path; after false the flag
    // has not been taken and must not be cleared.
    if (!requireSensor(msg(msg_mfsc_noconnect)))
        return false;
    if (host().TransferBusy())
        return false;
    host().SetTransferBusy(true);
    return true;
}

void TServicePage::endTransfer() {
    host().ProgressHide();
    host().SetTransferBusy(false);
}

void TServicePage::MBtnProfileSaveClick() {
    if (!beginTransfer())
        return;
    const QString chosen =
        m_chooseFile.save(this, msg(msg_prof_save), QtFileFilter(msg(msg_prof_filter)), nullptr);
    SensorSetup setup;
    if (!chosen.isEmpty() && dut().ReadSerialNumber() &&
        ReadSensorSetup(dut(), setup) == SensorOutcome::Done) {
        const Outcome saved =
            SaveProfile(withExtension(chosen, QStringLiteral(".json")), ProfileOf(dut(), setup.table));
        if (saved)
            host().StatMsg(StatSuccess, msg(msg_prof_save_ok));
        else
            host().StatMsg(StatError, msg(msg_mfsc_log_save_err) + QStringLiteral(": ") + saved.error);
    }
    endTransfer();
}

void TServicePage::MBtnProfileApplyClick() {
    if (!beginTransfer())
        return;
    const QString chosen =
        m_chooseFile.open(this, msg(msg_prof_apply), QtFileFilter(msg(msg_prof_filter)), nullptr);
    if (!chosen.isEmpty()) {
        const Loaded<SensorProfile> profile = LoadProfile(chosen);
        SensorSetup setup;
        if (!profile)
            host().StatMsg(StatError, msg(msg_prof_file_err) + QStringLiteral(": ") + profile.error);
        else if (ReadSensorSetup(dut(), setup) == SensorOutcome::Done && confirmApply(*profile, setup))
            applyProfile(*profile, setup);
    }
    endTransfer();
}

bool TServicePage::confirmApply(const SensorProfile &profile, const SensorSetup &setup) {
    // The address stays: several sensors on one bus are set up from one profile.
    const QList<ProfileChange> changes = ProfileChanges(profile, setup, false);
    // With no differences there is nothing to confirm; returning false skips the write.
    if (changes.isEmpty()) {
        host().StatMsg(StatInfo, msg(msg_prof_same));
        return false;
    }
    return host().MsgDlg().ShowMsgDlg(MsgIconQuestion, msg(msg_prof_apply), ProfileChangesQuestion(changes),
                                      MsgDlgBoth, msg(msg_mfsc_calibrst_cancel),
                                      msg(msg_mf_new_addr_write)) == DlgApplied;
}

void TServicePage::applyProfile(const SensorProfile &profile, const SensorSetup &setup) {
    const auto progress = [this](int done, int total) {
        // The total is first known when the first step reports, so the bar's range is set there.
        if (done == 1)
            host().ProgressSetRange(0, total);
        host().ProgressSetValue(done);
    };
    // The false here matches the one in confirmApply(), so the address is left out of the write
    // just as it was left out of the question.
    if (ApplyProfile(dut(), profile, setup, false, progress) == SensorOutcome::Done)
        host().StatMsg(StatSuccess, msg(msg_prof_apply_ok));
}

void TServicePage::MBtnPassportClick() {
    if (!beginTransfer())
        return;
    PassportData data;
    // Outer spaces are dropped, so a field holding nothing but blanks is passed on as empty.
    data.fields = {ui->EdPassVehicle->text().trimmed(), ui->EdPassTank->text().trimmed(),
                   ui->EdPassEngineer->text().trimmed()};
    const bool read = ReadPassport(dut(), data) == SensorOutcome::Done;
    // The transfer ends before the result is examined, so a failed read also frees the flag, and
    // the flag is not held while the preview is open.
    endTransfer();
    if (!read)
        return;
    // Both callbacks hold their own copy of the data, so printing and PDF export do not depend on
    // this function's local variable.
    const PrintedDocument document{msg(msg_pass_title),
                                   [data](QPagedPaintDevice *device) { return paintPassport(device, data); },
                                   [data](const QString &path) { return savePassportPdf(path, data); },
                                   PassportFileName(data.serialNumber)};
    m_showDocument(this, document);
}

// --- the service history ---

void TServicePage::MBtnHistoryClick() {
#ifdef ORSA_HAVE_HISTORY
    IWindowHistory *history = host().History();
    m_history->setStore(history ? history->Store() : nullptr);
    // The sensor at hand first: its history is what the engineer looks for most.
    m_history->ShowFor(dut().Connected ? dut().SerialNumber : 0);
#endif
}

} // namespace orsa
