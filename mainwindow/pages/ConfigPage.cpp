/*
 * Reads and writes the sensor's serial number and averaging delta, shows its calibration
 * frequencies, and appends readings to a log file the user picks. Entering the page stores the
 * frequencies and the delta in optional members, from which showReadings builds the labels, so
 * they can be rebuilt in another language without asking the sensor. Typed values go through a
 * parser before they are written. Logging is driven from outside through IDataLog, for which the
 * constructor registers the page, and it depends on an open file and a ticked box.
 */
#include "ConfigPage.h"

#include "ui_ConfigPage.h"

#include "ConfigInput.h"
#include "ConfigPictures.h"
#include "catalog/uresstr.h"
#include "dialogs/PasswordFields.h"
#include "logging/LogLines.h"
#include "mainwindow/PageHost.h"
#include "mainwindow/logic/DeferredActions.h"
#include "protocol/TDUT.h"
#include "settings/FilesFolder.h"
#include "ui/ErrorMark.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>

namespace orsa {

namespace {

QString serialRefusedText() {
    return QCoreApplication::translate("TConfigPage", "Некорректный серийник");
}

// The option suppresses the dialog's overwrite question, so picking an existing file returns its
// path directly. Its contents are then in the hands of m_dataLog.open.
QString systemSaveDialog(QWidget *parent, const QString &filter) {
    // Offered first beside "Form.ini" and the tare log.
    return QFileDialog::getSaveFileName(parent, QString(), FilesFolder(), filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

void systemMessageBox(QWidget *parent, const QString &text) {
    QMessageBox::information(parent, QCoreApplication::applicationName(), text, QMessageBox::Ok);
}

} // namespace

// The file chooser, message box and clock start as the system's own, so the page is usable without
// calling their setters.
TConfigPage::TConfigPage(IPageHost &host, QWidget *parent)
    : TPage(host, PageConfig, parent), ui(std::make_unique<Ui::TConfigPage>()),
      m_chooseFile(systemSaveDialog), m_messageBox(systemMessageBox),
      m_clock([] { return QDateTime::currentDateTime(); }) {
    ui->setupUi(this);
    ui->MBtnSNMinus->setPicture(pictures::minusPicture());
    ui->MBtnSNPlus->setPicture(pictures::plusPicture());
    ui->MBtnSNPlus1->setPicture(pictures::diskPicture());
    for (TMyBCP *small : {ui->MBtnSNMinus, ui->MBtnSNPlus, ui->MBtnSNPlus1})
        small->setPictureGeometry(QRect(4, 4, 24, 24));
    // Digit-only typing does not replace the parsers: a field can still be empty or hold a number
    // that is too large, such as 4294967296 for the serial number.
    TypeDigitsOnly(ui->EdNewSN);
    TypeDigitsOnly(ui->EdNewDeltaStab);
    WatchFieldKeys(ui->EdNewSN, [this] { EdNewSNKeyPress(); });
    connect(ui->MBtnNewSN, &TMyBCP::clicked, this, &TConfigPage::MBtnNewSNClick);
    connect(ui->MBtnSNMinus, &TMyBCP::clicked, this, &TConfigPage::MBtnSNMinusClick);
    connect(ui->MBtnSNPlus, &TMyBCP::clicked, this, &TConfigPage::MBtnSNPlusClick);
    connect(ui->MBtnNewDeltaStab, &TMyBCP::clicked, this, &TConfigPage::MBtnNewDeltaStabClick);
    connect(ui->MBtnSNPlus1, &TMyBCP::clicked, this, &TConfigPage::MBtnSNPlus1Click);
    host.RegisterAction(ActNewSN, [this](QObject *) { MBtnNewSNClick(); });
    // The host receives this page as its data log, so the page must exist for as long as the host
    // uses it.
    host.SetDataLog(this);
}

TConfigPage::~TConfigPage() = default;

void TConfigPage::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    TPage::changeEvent(event);
}

// The serial-number label is the catalogue's prefix followed by the digits last read, if any.
void TConfigPage::Relabel() {
    static const QRegularExpression digits(QStringLiteral("\\d+$"));
    // The page keeps no serial number of its own, so the digits are recovered from the label
    // before setText replaces it. A label ending in 00001234 yields exactly that text, leading
    // zeros included; one without trailing digits yields only the new prefix.
    const QRegularExpressionMatch shown = digits.match(ui->LbCurrSN->text());
    ui->LbCurrSN->setText(msg(msg_mfsc_serial_num) + (shown.hasMatch() ? shown.captured() : QString()));
    showReadings();
}

// MBtnConfigClick: polling stays paused while the page is shown.
void TConfigPage::MenuClick(QObject *) {
    if (!EnterPage())
        return;
    if (dut().Connected)
        readSensorValues();
}

void TConfigPage::readSensorValues() {
    TDUT &sensor = dut();
    // The three reads are independent, and a failure in one does not stop the next. A failed
    // serial number read leaves the old label in place.
    if (sensor.ReadSerialNumber())
        ui->LbCurrSN->setText(msg(msg_mfsc_serial_num) + PaddedSerialNumber(sensor.SerialNumber));
    // Clearing before the read makes a failure show as dashes instead of the values of an earlier
    // read. The delta below follows the same rule.
    m_calibFreqs.reset();
    if (sensor.ReadCalibFreqs())
        m_calibFreqs = CalibFreqs{sensor.FreqFull, sensor.FreqEmpty};
    m_delta.reset();
    if (sensor.ReadDeltaStab())
        m_delta = sensor.DeltaStab;
    showReadings();
}

// The frequencies and the delta as last read, "---" for what could not be read.
void TConfigPage::showReadings() {
    // The label named Min carries the full-tank frequency and the one named Max the empty-tank
    // frequency; keep this pairing when changing either text.
    if (m_calibFreqs) {
        ui->LbCalibFreqMin->setText(
            QCoreApplication::translate("TConfigPage", "Полный бак: %1 Гц").arg(m_calibFreqs->full));
        ui->LbCalibFreqMax->setText(
            QCoreApplication::translate("TConfigPage", "Пустой бак: %1 Гц").arg(m_calibFreqs->empty));
    } else {
        ui->LbCalibFreqMin->setText(QCoreApplication::translate("TConfigPage", "Полный бак: ---"));
        ui->LbCalibFreqMax->setText(QCoreApplication::translate("TConfigPage", "Пустой бак: ---"));
    }
    if (m_delta)
        ui->LbCurDeltaStab->setText(
            QCoreApplication::translate("TConfigPage", "Текущая дельта: %1").arg(*m_delta));
    else
        ui->LbCurDeltaStab->setText(QCoreApplication::translate("TConfigPage", "Текущая дельта: ---"));
}

// --- serial number ---

std::optional<uint32_t> TConfigPage::newSerialNumber() {
    // A refused text is both reported and marked here, so callers only have to stop when they get
    // no value.
    const std::optional<uint32_t> value = ParseSerialNumber(ui->EdNewSN->text());
    if (!value) {
        host().StatMsg(StatError, serialRefusedText());
        markRefused(ui->EdNewSN);
    }
    return value;
}

void TConfigPage::ShowSerialNumber(uint32_t serialNumber) {
    ui->LbCurrSN->setText(msg(msg_mfsc_serial_num) + PaddedSerialNumber(serialNumber));
}

void TConfigPage::MBtnNewSNClick() {
    if (!beginSensorAction(ActNewSN))
        return;
    // The field is parsed after beginSensorAction, so a run through the registered action takes
    // the text as it stands at that moment.
    const std::optional<uint32_t> value = newSerialNumber();
    if (!value)
        return;
    if (dut().WriteSerialNumber(*value)) {
        host().StatMsg(StatSuccess, QCoreApplication::translate("TConfigPage", "Новый серийник сохранен!"));
        // The number shown is the one just written, not one read back, and it is passed to the
        // host rather than set on this page's label directly.
        host().ShowSerialNumber(*value);
    }
    host().SetPollEnabled(true);
}

void TConfigPage::stepSerialNumber(int step) {
    // Only the input field changes; the sensor keeps its number until MBtnNewSNClick writes it. A
    // field with 41 becomes 42 for step +1, and at 0 or 4294967295 a step outwards leaves the
    // number unchanged.
    if (const std::optional<uint32_t> value = newSerialNumber())
        ui->EdNewSN->setText(QString::number(StepSerialNumber(*value, step)));
}

void TConfigPage::MBtnSNMinusClick() {
    stepSerialNumber(-1);
}

void TConfigPage::MBtnSNPlusClick() {
    stepSerialNumber(+1);
}

void TConfigPage::EdNewSNKeyPress() {
    // Typing in the field withdraws the mark that newSerialNumber set on a refused number.
    clearRefusedMark(ui->EdNewSN);
}

// --- averaging delta ---

void TConfigPage::MBtnNewDeltaStabClick() {
    const DeltaCheck check = ParseDeltaStab(ui->EdNewDeltaStab->text());
    // The two refusals have separate messages: text that is no integer ends here, while 99 or
    // 10001 ends in the range check below. Both 100 and 10000 pass.
    if (check.result == DeltaInput::NotInteger) {
        m_messageBox(host().MainWidget(),
                     QCoreApplication::translate("TConfigPage", "Ошибка преобразования дельты стабильности"));
        return;
    }
    if (check.result == DeltaInput::OutOfRange) {
        // The message names the bounds the check applies, as the field's label does.
        m_messageBox(host().MainWidget(),
                     QCoreApplication::translate("TConfigPage", "Дельта вне диапазона [100 .. 10 000]"));
        return;
    }
    if (dut().WriteDeltaStab(check.value)) {
        // The stored delta changes only after a successful write, so after a failure the label
        // still shows the last known value.
        m_delta = check.value;
        showReadings();
        host().StatMsg(StatSuccess, QCoreApplication::translate("TConfigPage", "Новая дельта записана"));
    } else {
        host().StatMsg(StatError, QCoreApplication::translate("TConfigPage", "Ошибка записи дельты"));
    }
}

// --- data logging ---

void TConfigPage::MBtnSNPlus1Click() {
    const QString path = m_chooseFile(host().MainWidget(),
                                      QCoreApplication::translate("TConfigPage", "Текстовые файлы (*.txt)"));
    // Cancelling leaves the current log file and the displayed path untouched.
    if (path.isEmpty())
        return;
    if (const Outcome opened = named(m_dataLog.open(path), QFileInfo(path).fileName()); !opened) {
        m_messageBox(host().MainWidget(), msg(msg_mfsc_logfile_err) + QStringLiteral(": ") + opened.error);
        return;
    }
    // The path is displayed only after the file has opened, so a failed choice never appears in
    // the field.
    ui->EdLogFilePath->setText(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

bool TConfigPage::LoggingOn() const {
    // Both conditions are needed: clearing the box pauses logging without closing the file, and
    // ticking it again continues with the same one.
    return m_dataLog.isOpen() && ui->ChBoxLogging->isChecked();
}

void TConfigPage::GetAndSaveLogData() {
    TDUT &sensor = dut();
    // The time is taken before the sensor is asked, so slow replies do not shift the line's
    // timestamp.
    const LogClock clock = LogClockText(m_clock());
    // Each reading stays empty if its request fails, and the line is written all the same with
    // whatever was obtained.
    std::optional<uint32_t> rawFreq;
    if (sensor.ReadRawFreq())
        rawFreq = sensor.RawFreq;
    std::optional<LiveReading> live;
    if (sensor.ReadLiveData())
        live = LiveReading{sensor.LevelN, sensor.FreqF};
    // A line that does not reach the file is reported like any failure of the tick; logging goes on
    // with the next tick rather than stopping the polling.
    if (const Outcome written = m_dataLog.writeLine(DataLogLine(clock, rawFreq, live)); !written)
        host().StatMsg(StatError, msg(msg_mfsc_logfile_err) + QStringLiteral(": ") +
                                      named(written, QFileInfo(m_dataLog.path()).fileName()).error);
}

void TConfigPage::CloseDataLog() {
    m_dataLog.close();
}

} // namespace orsa
