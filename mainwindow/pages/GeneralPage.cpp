#include "GeneralPage.h"

#include "ui_GeneralPage.h"

#include "PageControls.h"
#include "catalog/uresstr.h"
#include "codec/SensorDefaults.h"
#include "dialogs/MsgDlg.h"
#include "dialogs/PasswordFields.h"
#include "dialogs/UDevSel.h"
#include "logging/LogLines.h"
#include "mainwindow/PageHost.h"
#include "mainwindow/logic/DeferredActions.h"
#include "protocol/ChangeSink.h"
#include "protocol/TDUT.h"
#include "prototext/ProtocolTexts.h"
#include "serial/NetPortName.h"
#include "service/ProfileApply.h"
#include "ui/ErrorMark.h"
#include "ui/Look.h"

#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>

namespace orsa {

namespace {

const QColor kPasswordAccepted(204, 255, 204);
const QColor kLevelNColour(Qt::blue);
const QColor kFreqFColour(0, 120, 0);
const QColor kTempTColour(Qt::gray);

constexpr int kAddressMax = 254;
constexpr int kDefaultAddress = 1;
constexpr int kOutIntervalMax = 60;
constexpr int kDefaultOutInterval = 2;
constexpr int kAverageMin = 1;
constexpr int kAverageMax = 60;
constexpr int kDefaultAverage = 2;
constexpr int kFreqMaxMin = 500;
constexpr int kFreqMaxMax = 2047;
constexpr int kDefaultFreqMax = 2000;
constexpr int kOutModeCount = 3;
// The trend's design height is its least; below it the page keeps a margin like the panels' own.
constexpr int kTrendMinHeight = 76;
constexpr int kTrendBottomMargin = 6;

QColor rgb(uint32_t value) {
    // fromRgb ignores the alpha byte, so a plain 0xRRGGBB value such as 0xC8FFC8 gives an opaque
    // colour.
    return QColor::fromRgb(QRgb(value));
}

// The trend's clock: a setting of the system clock must not bend the trend.
qint64 monotonicMs() {
    // The timer starts once, on the first call, and is shared by all later ones. Results are
    // milliseconds since that call, so they mean something only in comparison with each other.
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

} // namespace

TGeneralPage::TGeneralPage(IPageHost &host, QWidget *parent)
    : TPage(host, PageGeneral, parent), ui(std::make_unique<Ui::TGeneralPage>()), m_trendClock(monotonicMs) {
    ui->setupUi(this);
    setUpControls();
    connectHandlers();
    // By now the lists and editors are filled, so CurrentSettings and SettingsPassword have real
    // values to return from the start.
    host.SetSettingsSource(this);
}

TGeneralPage::~TGeneralPage() = default;

void TGeneralPage::setUpControls() {
    SetTextColour(ui->LbLevelN, kLevelNColour);
    SetTextColour(ui->LbFreqF, kFreqFColour);
    SetTextColour(ui->LbTempT, kTempTColour);
    for (QLabel *value : {ui->LbLevelProc, ui->LbGnrlRawFreq})
        value->setFont(look::pixelFont(20, true));

    SetupPasswordField(ui->EdDUTPwd);
    ui->EdDUTPwd->setText(CurrentSensorDefaults().factoryPassword);
    SetCharactersHidden({ui->EdDUTPwd}, true);
    ui->EdDUTPwd->installEventFilter(this);
    for (TMyChBox *box : {ui->ChBPwdHide, ui->ChBFreqPull}) {
        box->setImageSet(TMyChBox::CheckBoxImages);
        box->setClnormal(look::dialogBackground());
        box->setColor(look::dialogBackground());
    }
    ui->ChBPwdHide->setChecked(true);

    SetUpUpDown(ui->BCTBDUTAddr, 0, kAddressMax, kDefaultAddress);
    SetUpUpDown(ui->BCTBOutInterval, 0, kOutIntervalMax, kDefaultOutInterval);
    SetUpUpDown(ui->BCTBAverageInterval, kAverageMin, kAverageMax, kDefaultAverage);
    SetUpUpDown(ui->BCTBOutFreqMax, kFreqMaxMin, kFreqMaxMax, kDefaultFreqMax);

    StyleDrawnList(ui->ComboComPortSpeed);
    StyleDrawnList(ui->ComboOutMode);
    for (const uint32_t speed : kPortSpeeds)
        ui->ComboComPortSpeed->addItem(QString::number(speed));
    fillOutModeList();
    Relabel();
    enableSettingsEditors();
}

// Without a sensor there is nothing to show in the editors: a starting value there would pass for
// the sensor's setting. They show nothing and are greyed out and locked until a selection fills
// them from the sensor, so that nobody edits them in vain either.
void TGeneralPage::enableSettingsEditors() {
    const bool connected = dut().Connected;
    for (QWidget *editor :
         std::initializer_list<QWidget *>{ui->ComboComPortSpeed, ui->ComboOutMode, ui->BCTBOutInterval,
                                          ui->BCTBAverageInterval, ui->BCTBOutFreqMax, ui->ChBFreqPull})
        editor->setEnabled(connected);
    if (connected)
        return;
    ui->ComboComPortSpeed->setCurrentIndex(-1);
    ui->ComboOutMode->setCurrentIndex(-1);
    // Empties the text only: the next value shown fills it again.
    for (TUpDown *editor : {ui->BCTBOutInterval, ui->BCTBAverageInterval, ui->BCTBOutFreqMax})
        editor->clear();
    ui->ChBFreqPull->setChecked(false);
}

void TGeneralPage::connectHandlers() {
    connect(ui->MBtnDevSel, &TMyBCP::clicked, this, &TGeneralPage::MBtnDevSelClick);
    connect(ui->MBtnPwdCheck, &TMyBCP::clicked, this, &TGeneralPage::MBtnPwdCheckClick);
    connect(ui->MBtnNewAddr, &TMyBCP::clicked, this, &TGeneralPage::MBtnNewAddrClick);
    connect(ui->MBtnParamSave, &TMyBCP::clicked, this, &TGeneralPage::MBtnParamSaveClick);
    connect(ui->ChBPwdHide, &TMyChBox::clicked, this, &TGeneralPage::ChBPwdHideClick);
    // Space or Enter toggles the box without a click: the field follows the box all the same.
    connect(ui->ChBPwdHide, &TMyChBox::changedByUser, this,
            [this] { SetCharactersHidden({ui->EdDUTPwd}, ui->ChBPwdHide->checked()); });
    // The host can run the same handlers by action number. Each handler passes that same number to
    // BeginHandler or beginSensorAction.
    host().RegisterAction(ActPwdCheck, [this](QObject *) { MBtnPwdCheckClick(); });
    host().RegisterAction(ActNewAddr, [this](QObject *) { MBtnNewAddrClick(); });
    host().RegisterAction(ActParamSave, [this](QObject *) { MBtnParamSaveClick(); });
    host().RegisterAction(ActDevSel, [this](QObject *) { MBtnDevSelClick(); });
}

// Captions the program sets from its message catalogue, so that they follow the interface language.
void TGeneralPage::Relabel() {
    // The list is refilled in the current language; the selected output mode stays selected.
    const int outMode = ui->ComboOutMode->currentIndex();
    fillOutModeList();
    ui->ComboOutMode->setCurrentIndex(outMode);
    ui->MBtnDevSel->setCaption(msg(msg_mf_sensor_select));
    ui->ChBPwdHide->setCaption(msg(msg_mf_pwd_hide));
    ui->MBtnPwdCheck->setCaption(msg(msg_mf_pwd_check));
    ui->MBtnNewAddr->setCaption(msg(msg_mf_new_addr_write));
    ui->MBtnParamSave->setCaption(msg(msg_mf_new_addr_write));
    ui->ChBFreqPull->setCaption(msg(msg_mf_pull_on_off));
    ui->ChartTrend->relabel();
}

void TGeneralPage::fillOutModeList() {
    ui->ComboOutMode->clear();
    // The position in the list is the mode number: CurrentSettings stores the index 0 to 2 as
    // outMode, so reordering the texts would change what is written.
    ui->ComboOutMode->addItems(
        {msg(msg_mf_cboutputmode1), msg(msg_mf_cboutputmode2), msg(msg_mf_cboutputmode3)});
}

void TGeneralPage::StartUp() {
    // The window starts with the password masked.
    ui->ChBPwdHide->setChecked(true);
    SetCharactersHidden({ui->EdDUTPwd}, true);
}

void TGeneralPage::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        // The index is taken before retranslateUi and put back after it, so that translating the
        // form leaves the chosen mode alone.
        const int outMode = ui->ComboOutMode->currentIndex();
        ui->retranslateUi(this);
        ui->ComboOutMode->setCurrentIndex(outMode);
        showReadingsAgain();
        Relabel();
    }
    TPage::changeEvent(event);
}

// The panels above keep their design size; the trend takes whatever height the page has below them,
// so that a larger window gives its curves room to read.
void TGeneralPage::resizeEvent(QResizeEvent *event) {
    QRect trend = ui->ChartTrend->geometry();
    trend.setBottom(std::max(trend.top() + kTrendMinHeight, height() - kTrendBottomMargin) - 1);
    ui->ChartTrend->setGeometry(trend);
    TPage::resizeEvent(event);
}

bool TGeneralPage::eventFilter(QObject *watched, QEvent *event) {
    // The key press is watched, not consumed: the colour left by the last check goes, and the
    // event continues to the base class.
    if (watched == ui->EdDUTPwd && event->type() == QEvent::KeyPress)
        EdDUTPwdKeyPress();
    return TPage::eventFilter(watched, event);
}

// --- settings source of the sensor objects ---

QString TGeneralPage::SettingsPassword() const {
    return ui->EdDUTPwd->text();
}

void TGeneralPage::SetSettingsPassword(const QString &text) {
    ui->EdDUTPwd->setText(text);
}

void TGeneralPage::MarkPasswordRefused() {
    // This has to come first: setPasswordBackground also clears the refused mark, so in the other
    // order the new mark would vanish at once.
    setPasswordBackground(QColor());
    markRefused(ui->EdDUTPwd);
}

SettingsEdit TGeneralPage::CurrentSettings() const {
    SettingsEdit edit;
    // A list that shows nothing (the sensor's value is none of its items) asks for no change.
    const int speedIndex = ui->ComboComPortSpeed->currentIndex();
    edit.speed = speedIndex >= 0 ? SpeedAtIndex(speedIndex) : dut().Speed;
    edit.outInterval = uint8_t(ui->BCTBOutInterval->value());
    edit.filterInterval = uint8_t(ui->BCTBAverageInterval->value());
    edit.freqOutMax = uint16_t(ui->BCTBOutFreqMax->value());
    const int outMode = ui->ComboOutMode->currentIndex();
    edit.outMode = outMode >= 0 ? outMode : dut().OutMode;
    edit.pullUp = ui->ChBFreqPull->checked();
    return edit;
}

// --- password field ---

// The box's click arrives before it toggles: an unchecked box is about to mask.
void TGeneralPage::ChBPwdHideClick() {
    // A box that is checked now is unchecked a moment later, so true becomes false here and the
    // password turns readable.
    SetCharactersHidden({ui->EdDUTPwd}, !ui->ChBPwdHide->checked());
}

void TGeneralPage::EdDUTPwdKeyPress() {
    setPasswordBackground(QColor());
}

// An invalid colour gives the field its default background again.
void TGeneralPage::setPasswordBackground(const QColor &colour) {
    // The refused mark goes whatever the colour, so an accepted password and a key press both
    // remove it.
    clearRefusedMark(ui->EdDUTPwd);
    QPalette palette = ui->EdDUTPwd->palette();
    palette.setColor(QPalette::Base, colour.isValid() ? colour : QPalette().color(QPalette::Base));
    ui->EdDUTPwd->setPalette(palette);
}

// --- handlers ---

// MBtnGeneralClick: the page with the settings the sensor holds now, then fresh identity and live
// values. Other pages change settings behind this one (a profile, a factory reset, a restart): editors
// left at what they showed before would write the old values back on the next save. A sensor that
// does not answer here leaves the sensor object's values; the reads below report it.
void TGeneralPage::MenuClick(QObject *) {
    if (!EnterPage())
        return;
    enableSettingsEditors();
    if (!dut().Connected)
        return;
    dut().Identify();
    showSettingsOfSensor();
    readIdentity();
    host().SetPollEnabled(true);
    host().TimerExchTimer();
}

// A value outside an editor's range is shown as the sensor holds it, marked, and reported.
void TGeneralPage::showSettingsOfSensor() {
    const TDUT &sensor = dut();
    if (const int index = SpeedIndex(sensor.Speed); index >= 0)
        ui->ComboComPortSpeed->setCurrentIndex(index);
    if (sensor.OutMode >= 0 && sensor.OutMode < kOutModeCount)
        ui->ComboOutMode->setCurrentIndex(sensor.OutMode);
    ui->BCTBOutInterval->showValue(sensor.OutInterval);
    ui->BCTBAverageInterval->showValue(sensor.FilterInterval);
    ui->BCTBOutFreqMax->showValue(sensor.FreqOutMax);
    reportValueOutOfRange();
}

bool TGeneralPage::reportValueOutOfRange() {
    // Only the first editor out of range is reported. With an average of 0 and a frequency of 3000
    // the message is about the average; the frequency comes up once that is corrected.
    for (TUpDown *editor : {ui->BCTBOutInterval, ui->BCTBAverageInterval, ui->BCTBOutFreqMax}) {
        if (editor->holdsAllowedValue())
            continue;
        host().StatMsg(StatError,
                       OutOfRangeText(editor->value(), editor->allowedMinimum(), editor->allowedMaximum()));
        return true;
    }
    return false;
}

// The three reads are independent: one that fails leaves its control as it was, and the next still
// runs.
void TGeneralPage::readIdentity() {
    TDUT &sensor = dut();
    if (sensor.ReadSerialNumber())
        host().ShowSerialNumber(sensor.SerialNumber);
    if (sensor.ReadFirmwareInfo())
        ui->LbFwVer->setText(FirmwareText(sensor.FwVersion, sensor.FwDate));
    if (sensor.ReadPullUp())
        ui->ChBFreqPull->setChecked(sensor.PullUp);
}

void TGeneralPage::ShowSerialNumber(uint32_t serialNumber) {
    ui->LbSerNum->setText(QStringLiteral("S/n: ") + PaddedSerialNumber(serialNumber));
}

void TGeneralPage::PollTick() {
    TDUT &sensor = dut();
    const bool liveRead = sensor.ReadLiveData();
    if (liveRead)
        showLiveTexts();
    const bool gaugeRead = liveRead && sensor.ReadRawFreq();
    if (gaugeRead) {
        updateGauge();
        addTrendSample();
    }
    showFreshness(liveRead, gaugeRead);
}

void TGeneralPage::ReadingsLost() {
    showFreshness(false, false);
}

// The values stay, greyed and disabled (which a screen reader tells), until a reply brings them back.
void TGeneralPage::showFreshness(bool liveRead, bool gaugeRead) {
    const std::pair<QLabel *, QColor> live[] = {
        {ui->LbLevelN, kLevelNColour}, {ui->LbFreqF, kFreqFColour}, {ui->LbTempT, kTempTColour}};
    for (const auto &[label, colour] : live) {
        label->setEnabled(liveRead || !m_liveShown);
        SetTextColour(label, label->isEnabled() ? colour : StaleReadingColour());
    }
    for (QLabel *label : {ui->LbLevelProc, ui->LbGnrlRawFreq})
        label->setEnabled(gaugeRead || !m_gaugeShown);
    if (gaugeRead || !m_gaugeShown)
        return; // the gauge's own colours are set with its values
    ui->Chart1->setLevel(m_gaugePercent, StaleReadingColour());
    SetTextColour(ui->LbLevelProc, StaleReadingColour());
    SetTextColour(ui->LbGnrlRawFreq, StaleReadingColour());
}

// The form texts put the value labels back to their start-up texts; what was read is shown again
// in the new language.
void TGeneralPage::showReadingsAgain() {
    // The flags keep the start-up texts in place until something has been read. The values come
    // from the sensor object, so no request is sent.
    if (m_liveShown)
        showLiveTexts();
    if (m_gaugeShown)
        ui->LbGnrlRawFreq->setText(HertzText(dut().RawFreq));
    if (m_addressPrefix)
        showCurrentAddress(*m_addressPrefix);
}

void TGeneralPage::showLiveTexts() {
    m_liveShown = true;
    const TDUT &sensor = dut();
    const LiveDataTexts texts = FormatLiveData(sensor.Temperature, sensor.LevelN, sensor.FreqF);
    ui->LbLevelN->setText(texts.level);
    ui->LbFreqF->setText(texts.frequency);
    ui->LbTempT->setText(texts.temperature);
}

void TGeneralPage::updateGauge() {
    m_gaugeShown = true;
    const TDUT &sensor = dut();
    const int percent = LevelPercent(sensor.LevelN);
    m_gaugePercent = percent;
    const GaugeColours colours = GaugeColoursFor(sensor.LevelStable);
    ui->Chart1->setLevel(percent, rgb(colours.bar));
    ui->LbLevelProc->setText(QString::number(percent) + QLatin1Char('%'));
    ui->LbGnrlRawFreq->setText(HertzText(sensor.RawFreq));
    SetTextColour(ui->LbLevelProc, rgb(colours.text));
    SetTextColour(ui->LbGnrlRawFreq, rgb(colours.text));
}

// The readings the gauge has just shown, so the trend costs no request of its own.
void TGeneralPage::addTrendSample() {
    const TDUT &sensor = dut();
    // One clock reading stamps the sample and is also the chart's current time, so the newest
    // point lies exactly at that time.
    const qint64 now = m_trendClock();
    m_trend.add({now, sensor.LevelN, sensor.FreqF, sensor.Temperature, sensor.LevelStable});
    ui->ChartTrend->showTrend(m_trend, now);
}

void TGeneralPage::chooseSensorWithDialog() {
    // Without a dialog object nothing opens, and MBtnDevSelClick goes on with the sensor as it
    // stands.
    if (TFDevSel *search = host().Dialogs().FDevSel)
        search->exec();
}

void TGeneralPage::MBtnDevSelClick() {
    if (!host().BeginHandler(ActDevSel))
        return;
    if (m_chooseSensor)
        m_chooseSensor();
    else
        chooseSensorWithDialog();
    TDUT &sensor = dut();
    // A new selection starts a new trend: even the same address may be another sensor on the bench.
    m_trend.clear();
    ui->ChartTrend->showTrend(m_trend, m_trendClock());
    enableSettingsEditors();
    if (!sensor.Connected)
        return;
    host().DutA().PortName = sensor.PortName;
    host().DutB().PortName = sensor.PortName;
    showCurrentAddress(msg_mfsc_current_addr);
    ui->BCTBDUTAddr->setValue(sensor.Address);
    if (const int index = SpeedIndex(sensor.Speed); index >= 0)
        ui->ComboComPortSpeed->setCurrentIndex(index);
    const bool identified = sensor.Identify();
    // The day's first look at a sensor is kept, so that what is changed next has its "before".
    if (identified && sensor.BootMode != 1)
        if (IWindowHistory *history = host().History())
            history->SensorIdentified(sensor);
    if (identified && sensor.BootMode == 1) {
        host().MsgDlg().ShowMsgDlg(MsgIconQuestion, msg(msg_mfsc_bldr_mode), msg(msg_mfsc_bldr_mode_text),
                                   MsgDlgApply, msg(msg_mfsc_calibrst_cancel), QStringLiteral("OK"));
        host().RunPageHandler(PageService);
    } else {
        host().RunPageHandler(PageGeneral);
    }
}

void TGeneralPage::showCurrentAddress(MsgId prefix) {
    // The message id is kept, not its text, so that showReadingsAgain can look it up in the new
    // language. Choosing a sensor and writing an address use different prefixes.
    m_addressPrefix = prefix;
    ui->LbDUTAddrCur->setText(msg(prefix) + QString::number(dut().Address));
}

void TGeneralPage::MBtnPwdCheckClick() {
    if (!beginSensorAction(ActPwdCheck))
        return;
    switch (dut().CheckPassword(ui->EdDUTPwd->text())) {
    case PwdAccepted:
        host().StatMsg(StatSuccess, msg(msg_mfsc_pwd_ok));
        setPasswordBackground(kPasswordAccepted);
        break;
    case PwdRefused:
        host().StatMsg(StatInfo, msg(msg_mfsc_pwd_err));
        MarkPasswordRefused();
        break;
    default:
        break; // reported by the check itself
    }
    // All outcomes of the check reach this line, so polling resumes after a refused or failed one
    // too.
    host().SetPollEnabled(true);
}

void TGeneralPage::MBtnNewAddrClick() {
    if (!beginSensorAction(ActNewAddr))
        return;
    // The editor's range ends at 254, so the value fits in one byte.
    const auto address = uint8_t(ui->BCTBDUTAddr->value());
    if (address == dut().Address) {
        host().StatMsg(StatInfo, msg(msg_mfsc_sensaddr_equal));
        return;
    }
    if (dut().WriteAddress(address)) {
        host().StatMsg(StatSuccess, msg(msg_mfsc_sens_newaddr_ok));
        // The label is built from dut().Address, so it shows the new number only if WriteAddress
        // has stored it in the object.
        showCurrentAddress(msg_mfsc_sens_curaddr);
    }
    host().SetPollEnabled(true);
}

void TGeneralPage::MBtnParamSaveClick() {
    if (!beginSensorAction(ActParamSave))
        return;
    // Nothing is written until the user has brought the value into range.
    if (reportValueOutOfRange()) {
        host().SetPollEnabled(true);
        return;
    }
    const SettingsEdit wanted = CurrentSettings();
    const SettingsEdit before = SettingsEditOf(dut());
    const std::vector<SettingsStep> steps = SettingsWritePlan(wanted, before);
    // The steps are one operation of the service history: one entry with every value written.
    ChangeScope scope(dut(), ChangeOperation::Settings);
    QList<ProfileChange> written;
    for (const SettingsStep step : steps) {
        if (!writeSettingsStep(step, wanted)) {
            // What went before stays in the sensor, which may now run at another speed.
            if (const QString text = WrittenBeforeStopText(written); !text.isEmpty())
                host().StatMsg(StatInfo, text);
            return; // polling stays paused after a failed write
        }
        written << SettingsStepChanges(step, wanted, before);
    }
    if (steps.empty())
        host().StatMsg(StatInfo, msg(msg_mfsc_savesett_noch));
    else if (speedMustChangeOnServer(steps, wanted))
        host().StatMsg(StatInfo, msg(msg_net_speed_on_server).arg(wanted.speed));
    else
        host().StatMsg(StatSuccess, msg(msg_mfsc_savesett_ok));
    host().SetPollEnabled(true);
}

// A raw network port's server sends and listens at its own speed: the sensor at its new speed is
// heard again only once the server's speed is changed too, which the user must be told (the
// settings themselves were written).
bool TGeneralPage::speedMustChangeOnServer(const std::vector<SettingsStep> &steps,
                                           const SettingsEdit &wanted) const {
    const bool speedWritten = std::find(steps.begin(), steps.end(), SettingsStep::Speed) != steps.end();
    return speedWritten && wanted.speed != 0 && PortSpeedIsFixed(dut().PortName);
}

bool TGeneralPage::writeSettingsStep(SettingsStep step, const SettingsEdit &wanted) {
    if (WriteSettingsStep(dut(), step, wanted))
        return true;
    // Only the pull-up step gets its message here; for the other steps this method just returns
    // false.
    if (step == SettingsStep::PullUp)
        host().StatMsg(StatError, msg(msg_mfsc_savesett_err));
    return false;
}

} // namespace orsa
