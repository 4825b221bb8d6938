/*
 * Runs one manual calibration step for the empty or the full tank. ShowForPoint sets the mode and
 * shows the dialog; the show event then resets the outcome and fills in the picture, the texts and
 * the sensor's current frequency for that mode. The change button goes through the link turn to
 * MBtnChangeClick, which checks the field, writes to the sensor, records the outcome and closes.
 * Keys typed into the field pass through the event filter first.
 */
#include "UCalibFreqChange.h"

#include "ui_UCalibFreqChange.h"

#include "TankPictures.h"
#include "catalog/uresstr.h"
#include "dialogs/logic/LinkTurn.h"
#include "dialogs/logic/ManualFreqEntry.h"
#include "protocol/TDUT.h"
#include "ui/ErrorMark.h"
#include "ui/Look.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace orsa {

TFCalibFreqChange::TFCalibFreqChange(TDUT &sensor, QWidget *parent)
    : TBorderlessDialog(parent), ui(std::make_unique<Ui::TFCalibFreqChange>()), m_dut(sensor),
      m_turn(new LinkTurn(sensor.link(), this)) {
    ui->setupUi(this);
    setupFrame({ui->PanBorder, ui->BCPTitle, ui->LbTitle, ui->ImgFClose, look::dialogBackground()});
    ui->LbCalibTitle->setFont(look::pixelFont(14, true));
    ui->LbCalibText->setFont(look::pixelFont(14));
    ui->EdNewFreq->setFont(look::pixelFont(18));
    // Typing is filtered key by key; the validator keeps pasted text to digits as well.
    ui->EdNewFreq->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(kManualFreqDigits)), ui->EdNewFreq));
    ui->EdNewFreq->installEventFilter(this);
    connect(ui->MBtnChange, &TMyBCP::clicked, this, [this] { m_turn->run([this] { MBtnChangeClick(); }); });
    connect(ui->MBtnCancel, &TMyBCP::clicked, this, &TFCalibFreqChange::MBtnCancelClick);
}

TFCalibFreqChange::~TFCalibFreqChange() = default;

// The mode must be set before exec(), because FormShow chooses the texts and the frequency by it.
// FormShow also resets m_result, so a dialog closed without a write returns ResultNone.
int TFCalibFreqChange::ShowForPoint(int mode, const std::function<void()> &refreshPage) {
    setMode(mode);
    exec();
    const uint8_t writeError = m_dut.CalibError;
    if (refreshPage)
        refreshPage();
    m_dut.CalibError = writeError;
    return m_result;
}

void TFCalibFreqChange::showEvent(QShowEvent *event) {
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored; running FormShow for them would overwrite what the user has typed.
    if (!event->spontaneous())
        FormShow();
    TBorderlessDialog::showEvent(event);
}

void TFCalibFreqChange::FormShow() {
    m_result = ResultNone;
    // A mark left from the last showing would refuse the fresh value before the user typed.
    clearRefusedMark(ui->EdNewFreq);
    showPointTexts();
    // As in showPointTexts, a mode other than ModeEmpty counts as the full tank.
    const uint32_t frequency = m_mode == ModeEmpty ? m_dut.FreqEmpty : m_dut.FreqFull;
    ui->EdNewFreq->setText(QString::number(frequency));
}

void TFCalibFreqChange::showPointTexts() {
    ui->MBtnCancel->setCaption(msg(msg_ffwupd_cancel));
    ui->MBtnChange->setCaption(msg(msg_mf_new_addr_write));
    const bool empty = m_mode == ModeEmpty;
    ui->Image1->setPixmap(pictures::tankList().value(empty ? pictures::TankEmpty : pictures::TankFull));
    ui->LbCalibTitle->setText(msg(empty ? msg_mfsc_manualcalibempty_title : msg_mfsc_manualcalibfull_title));
    ui->LbCalibText->setText(msg(empty ? msg_mfsc_manualcalibempty : msg_mfsc_manualcalibfull));
}

void TFCalibFreqChange::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        showPointTexts();
    }
    TBorderlessDialog::changeEvent(event);
}

// Text that does not parse only marks the field: the dialog stays open and m_result stays
// ResultNone. Once a write has been tried the dialog closes whether it worked or not, and the
// caller learns the difference from m_result.
void TFCalibFreqChange::MBtnChangeClick() {
    if (m_writing)
        return; // a second click while the first write waits for the sensor
    const std::optional<uint32_t> frequency = ParseCalibFrequency(ui->EdNewFreq->text());
    if (!frequency) {
        markRefused(ui->EdNewFreq);
        return;
    }
    m_writing = true;
    const bool written = m_dut.WriteManualCalib(static_cast<uint8_t>(m_mode), *frequency);
    m_writing = false;
    m_result = written ? ResultWritten : ResultFailed;
    close();
}

// Does nothing during a write, which closes the dialog itself once the outcome is recorded.
void TFCalibFreqChange::MBtnCancelClick() {
    if (!m_writing)
        close();
}

bool TFCalibFreqChange::eventFilter(QObject *watched, QEvent *event) {
    // Returning true from an event filter swallows the event, hence the negation: an accepted key
    // gives false and goes on to the field.
    if (watched == ui->EdNewFreq && event->type() == QEvent::KeyPress)
        return !EdNewFreqKeyPress(*static_cast<QKeyEvent *>(event));
    return TBorderlessDialog::eventFilter(watched, event);
}

bool TFCalibFreqChange::EdNewFreqKeyPress(const QKeyEvent &key) {
    clearRefusedMark(ui->EdNewFreq);
    const QLineEdit *field = ui->EdNewFreq;
    // A typed key replaces the selection, so the selected characters are taken off first: with
    // "12345" in the field and "45" selected, typing 7 gives 5 - 2 + 1 = 4.
    const auto lengthAfter = field->text().size() - field->selectedText().size() + key.text().size();
    const bool shortcut = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return ManualFreqKeyAccepted(key.text(), shortcut, static_cast<int>(lengthAfter));
}

} // namespace orsa
