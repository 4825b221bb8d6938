/*
 * Shows the sensor's two calibration points and its level stability, and runs the actions that
 * change the points. Buttons, clickable frequency labels and actions registered with the host lead
 * to the same handlers. These pass beginSensorAction, ask the user where needed, call the sensor
 * object and, after a successful change, go back through MenuClick to read and show the new state.
 * The object behind dut() is the shared state: its reads fill the calibration bits, frequencies
 * and stability, and the display methods take their values from it, so a read has to come before
 * the matching refresh.
 */
#include "CalibroPage.h"

#include "ui_CalibroPage.h"

#include "CalibroView.h"
#include "PageControls.h"
#include "catalog/uresstr.h"
#include "dialogs/MsgDlg.h"
#include "dialogs/TankPictures.h"
#include "dialogs/UCalibFreqChange.h"
#include "mainwindow/PageHost.h"
#include "mainwindow/logic/DeferredActions.h"
#include "protocol/TDUT.h"
#include "prototext/ProtocolTexts.h"
#include "ui/Look.h"

namespace orsa {

namespace {

// `Tag` of the frequency labels: which point a click on them sets by hand.
constexpr char kTag[] = "Tag";
constexpr int kFullTag = 0;
constexpr int kEmptyTag = 1;
// Dialog modes of the manual calibration: the point to set.
constexpr int kModeEmpty = TFCalibFreqChange::ModeEmpty;
constexpr int kModeFull = TFCalibFreqChange::ModeFull;

const QColor kValueHover(192, 192, 192);

// The constants carry no alpha byte; fromRgb ignores that byte and gives an opaque colour, so
// 0xC8FFC8 becomes (200, 255, 200).
QColor rgb(uint32_t value) {
    return QColor::fromRgb(QRgb(value));
}

// An invalid colour means no background: filling is switched off and the parent shows through
// again. The palette then keeps the old Window colour, which has no effect until filling is
// switched on.
void setLabelBackground(QLabel *label, const QColor &colour) {
    label->setAutoFillBackground(colour.isValid());
    if (!colour.isValid())
        return;
    // Working on a copy of the label's own palette keeps its blue text while the background role
    // changes.
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    label->setPalette(palette);
}

} // namespace

TCalibroPage::TCalibroPage(IPageHost &host, QWidget *parent)
    : TPage(host, PageCalibro, parent), ui(std::make_unique<Ui::TCalibroPage>()) {
    // The widgets exist only after setupUi, so the two set-up steps must follow it.
    ui->setupUi(this);
    setUpControls();
    connectHandlers();
}

TCalibroPage::~TCalibroPage() = default;

void TCalibroPage::setUpControls() {
    ui->LbCalTitle->setFont(look::pixelFont(20, true));
    ui->LbCalibText->setFont(look::pixelFont(15));
    for (QLabel *caption : {ui->LbCalibEmptyCaption, ui->LbCalibFullCaption})
        caption->setFont(look::pixelFont(16, true));
    for (QLabel *state : {ui->LbCalibEmptyState, ui->LbCalibFullState, ui->LbCalibStab})
        state->setFont(look::pixelFont(16, true));
    const QList<QPixmap> tanks = pictures::tankList();
    // value() gives a null pixmap for an index outside the list, so a shorter picture list leaves
    // the image blank instead of failing.
    ui->ImgCalibEmpty->setPixmap(tanks.value(pictures::TankEmpty));
    ui->ImgCalibFull->setPixmap(tanks.value(pictures::TankFull));
    setUpValueLabel(ui->LbCalibFullValue, kFullTag);
    setUpValueLabel(ui->LbCalibEmptyValue, kEmptyTag);
    // Until the first successful read the panels have the colour of an uncalibrated point and an
    // unstable level.
    for (TPanel *panel : {ui->BCPCalibEmpty1, ui->BCPCalibEmpty2, ui->BCPCalibEmpty3, ui->BCPCalibFull1,
                          ui->BCPCalibFull2, ui->BCPCalibFull3, ui->BCPCalibLevel})
        panel->setColor(rgb(kCalibBadRgb));
    Relabel();
    host().WatchTitleDrag(ui->LbCalTitle);
}

void TCalibroPage::setUpValueLabel(TClickLabel *label, int tag) {
    label->setProperty(kTag, tag);
    label->setFont(look::pixelFont(16, true));
    label->setCursor(Qt::PointingHandCursor);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(palette);
    // The label is both sender and context, so these connections end with it and the captured
    // pointer is not used afterwards.
    connect(label, &TClickLabel::mouseEntered, label, [label] { setLabelBackground(label, kValueHover); });
    connect(label, &TClickLabel::mouseLeft, label, [label] { setLabelBackground(label, QColor()); });
}

void TCalibroPage::connectHandlers() {
    connect(ui->MBtnCalibEmpty, &TMyBCP::clicked, this, &TCalibroPage::MBtnCalibEmptyClick);
    connect(ui->MBtnCalibFull, &TMyBCP::clicked, this, &TCalibroPage::MBtnCalibFullClick);
    connect(ui->MBtnCalibReset, &TMyBCP::clicked, this, &TCalibroPage::MBtnCalibResetClick);
    // The label is handed over explicitly because the shared handler tells the two points apart by
    // its Tag.
    connect(ui->LbCalibFullValue, &TClickLabel::clicked, this,
            [this] { LbCalibFullValueClick(ui->LbCalibFullValue); });
    connect(ui->LbCalibEmptyValue, &TClickLabel::clicked, this,
            [this] { LbCalibFullValueClick(ui->LbCalibEmptyValue); });
    // The registered actions call the same handlers as the buttons, so both routes keep the same
    // questions and checks. They capture this page, which must therefore exist for as long as the
    // host can run them.
    host().RegisterAction(ActCalibReset, [this](QObject *) { MBtnCalibResetClick(); });
    host().RegisterAction(ActCalibEmpty, [this](QObject *) { MBtnCalibEmptyClick(); });
    host().RegisterAction(ActCalibFull, [this](QObject *) { MBtnCalibFullClick(); });
    // The sequencer runs these with the main window as sender; each stands for its own label.
    host().RegisterAction(ActCalibFullManual,
                          [this](QObject *) { LbCalibFullValueClick(ui->LbCalibFullValue); });
    host().RegisterAction(ActCalibEmptyManual,
                          [this](QObject *) { LbCalibFullValueClick(ui->LbCalibEmptyValue); });
}

void TCalibroPage::Relabel() {
    ui->LbCalibText->setText(msg(msg_calib_text));
    ui->MBtnCalibEmpty->setCaption(msg(msg_calib_btn));
    ui->MBtnCalibFull->setCaption(msg(msg_calib_btn));
    ui->MBtnCalibReset->setCaption(msg(msg_calib_reset_btn));
}

void TCalibroPage::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        // The form's own texts are restored first, so that the captions taken from msg() are the
        // ones that remain.
        ui->retranslateUi(this);
        Relabel();
    }
    TPage::changeEvent(event);
}

// --- page entry and refresh ---

// MBtnCalibClick.
void TCalibroPage::MenuClick(QObject *) {
    // EnterPage runs even without a connection; in that case the page opens, but nothing is read
    // and polling is not switched on from here.
    if (!EnterPage() || !dut().Connected)
        return;
    TDUT &sensor = dut();
    // The frequencies are requested only once the state has been read. If the state read fails,
    // both columns keep what they showed before.
    if (sensor.ReadCalibState()) {
        sensor.ReadCalibFreqs(); // the columns show what the object holds either way
        refreshColumns();
    }
    if (sensor.ReadRawFreq())
        updateStability();
    host().SetPollEnabled(true);
}

void TCalibroPage::PollTick() {
    if (dut().ReadRawFreq())
        updateStability();
    else
        showStabilityLost();
}

void TCalibroPage::ReadingsLost() {
    showStabilityLost();
}

void TCalibroPage::showStabilityLost() {
    // The last text stays readable but disabled, and the colour no longer says stable or unstable.
    // updateStability undoes both with the next good reading.
    ui->LbCalibStab->setEnabled(false);
    ui->BCPCalibLevel->setColor(StaleReadingColour());
}

void TCalibroPage::refreshColumns() {
    const TDUT &sensor = dut();
    // Each column combines its own bit of CalibState with its own frequency; mixing the pairs
    // would show one point's state beside the other's value.
    showPoint(CalibPointOf(sensor.CalibState, kCalibEmptyBit, sensor.FreqEmpty),
              {ui->BCPCalibEmpty1, ui->BCPCalibEmpty2, ui->BCPCalibEmpty3}, ui->LbCalibEmptyState,
              ui->LbCalibEmptyValue);
    showPoint(CalibPointOf(sensor.CalibState, kCalibFullBit, sensor.FreqFull),
              {ui->BCPCalibFull1, ui->BCPCalibFull2, ui->BCPCalibFull3}, ui->LbCalibFullState,
              ui->LbCalibFullValue);
}

// The array reference fixes the panel count at three, so a call with another number of panels does
// not compile.
void TCalibroPage::showPoint(const CalibPointView &view, TPanel *const (&panels)[3], QLabel *state,
                             QLabel *value) {
    for (TPanel *panel : panels)
        panel->setColor(rgb(view.rgb));
    state->setText(view.state);
    value->setText(view.value);
}

void TCalibroPage::updateStability() {
    const StabilityView view = StabilityOf(dut().LevelStable, dut().RawFreq);
    ui->BCPCalibLevel->setColor(rgb(view.rgb));
    ui->LbCalibStab->setText(view.text);
    ui->LbCalibStab->setEnabled(true);
}

// --- calibration at the present level and reset ---

void TCalibroPage::MBtnCalibEmptyClick() {
    calibratePoint(ActCalibEmpty, CalibEmpty, kCalibEmptyBit);
}

void TCalibroPage::MBtnCalibFullClick() {
    calibratePoint(ActCalibFull, CalibFull, kCalibFullBit);
}

void TCalibroPage::calibratePoint(int action, uint8_t kind, uint8_t bit) {
    if (!beginSensorAction(action))
        return;
    const bool empty = kind == CalibEmpty;
    // The question appears only when the point being set is already calibrated. With CalibState
    // 0x02, the empty point gives 0x02 & 0x01 = 0 and goes ahead unasked, while the full point
    // gives 0x02 & 0x02 = 2 and asks first. The bits are those the sensor object already holds;
    // they are not read anew here.
    if ((dut().CalibState & bit) != 0 &&
        !askRecalibration(msg(empty ? msg_mfsc_calibempty_query : msg_mfsc_calibfull_query)))
        return;
    if (dut().Calibrate(kind)) {
        // The page is read again before the success message is posted, so the message follows
        // anything reported during that reading.
        MenuClick(host().MainWidget());
        host().StatMsg(StatSuccess, msg(empty ? msg_mfsc_calibempty_ok : msg_mfsc_calibfull_ok));
    } else {
        // CalibError is taken straight after the failed call, before another sensor operation can
        // change it.
        showCalibError(dut().CalibError);
    }
    host().SetPollEnabled(true);
}

// Only DlgApplied counts as consent; every other result leaves the point as it is.
bool TCalibroPage::askRecalibration(const QString &question) {
    return host().MsgDlg().ShowMsgDlg(MsgIconQuestion, msg(msg_mfsc_calib), question, MsgDlgBoth,
                                      msg(msg_mfsc_calibrst_cancel), msg(msg_mfsc_calib_yes)) == DlgApplied;
}

void TCalibroPage::showCalibError(uint8_t calibError) {
    host().MsgDlg().ShowMsgDlg(MsgIconError, msg(msg_mfsc_sens_calib), CalibErrorText(calibError),
                               MsgDlgApply, msg(msg_mfsc_calibrst_cancel), QStringLiteral("Ok"));
}

void TCalibroPage::MBtnCalibResetClick() {
    if (!beginSensorAction(ActCalibReset))
        return;
    const int answer =
        host().MsgDlg().ShowMsgDlg(MsgIconQuestion, msg(msg_mfsc_calib_reset), msg(msg_mfsc_calib_rstquery),
                                   MsgDlgBoth, msg(msg_mfsc_calibrst_cancel), msg(msg_mfsc_calibrst_reset));
    // The order of the two conditions matters: the reset command is sent only after the user has
    // confirmed.
    if (answer == DlgApplied && dut().Calibrate(CalibReset)) {
        MenuClick(host().MainWidget());
        host().StatMsg(StatSuccess, msg(msg_mfsc_calibrst_ok));
    }
    host().SetPollEnabled(true);
}

// --- manual calibration ---

void TCalibroPage::LbCalibFullValueClick(QObject *label) {
    try {
        // A null label or one without the property selects the full point, since a missing
        // property converts to 0, the value of kFullTag.
        const bool emptyLabel = label && label->property(kTag).toInt() == kEmptyTag;
        const int mode = emptyLabel ? kModeEmpty : kModeFull;
        // The action has to match the label, because the handler registered under it comes back
        // with that same label and so with the same point.
        if (!beginSensorAction(emptyLabel ? ActCalibEmptyManual : ActCalibFullManual))
            return;
        // Asked whenever the full point is calibrated, whichever label was clicked.
        if ((dut().CalibState & kCalibFullBit) != 0 &&
            host().MsgDlg().ShowMsgDlg(MsgIconQuestion, msg(msg_mfsc_calib), msg(msg_calib_manual),
                                       MsgDlgBoth, msg(msg_mfsc_calibrst_cancel),
                                       msg(msg_mfsc_calib_yes)) != DlgApplied)
            return;
        // The dialog refreshes the page after it closes and keeps the write's error code across it.
        const int result = runManualDialog(mode);
        // ResultNone matches neither branch: no message is shown, and polling is still switched on
        // below.
        if (result == TFCalibFreqChange::ResultWritten) {
            host().StatMsg(StatSuccess, ManualCalibDoneText());
        } else if (result == TFCalibFreqChange::ResultFailed) {
            host().StatMsg(StatError, ManualCalibFailedText());
            showCalibError(dut().CalibError);
        }
        host().SetPollEnabled(true);
    } catch (...) {
        // A fault inside ends the handler quietly.
    }
}

int TCalibroPage::runManualDialog(int mode) {
    const auto refresh = [this] { MenuClick(host().MainWidget()); };
    // Without a dialog the page is refreshed directly, so the caller can count on a refresh on
    // either path.
    if (TFCalibFreqChange *dialog = host().Dialogs().FCalibFreqChange)
        return dialog->ShowForPoint(mode, refresh);
    refresh();
    return TFCalibFreqChange::ResultNone;
}

} // namespace orsa
