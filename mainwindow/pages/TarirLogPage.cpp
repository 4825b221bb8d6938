/*
 * Logs two sensors side by side: their values go to labels and gauges and, as lines of text, to a
 * file. Entering the page clears both sensor objects and panels, reads serial numbers and
 * calibration frequencies, writes the start line, takes a first reading and only then switches
 * polling on; a tick repeats just the reading. The two sensor objects are the shared state: reads
 * fill them, and panels and log lines are built from them. A data line is therefore written even
 * after a failed read, with what the objects then hold.
 */
#include "TarirLogPage.h"

#include "ui_TarirLogPage.h"

#include "PageControls.h"
#include "catalog/uresstr.h"
#include "files/TextLines.h"
#include "logging/LogLines.h"
#include "mainwindow/PageHost.h"
#include "protocol/TDUT.h"
#include "prototext/ProtocolTexts.h"
#include "settings/FilesFolder.h"

#include <QCoreApplication>

namespace orsa {

namespace {

// The tare log lives in the working directory.
const QString kTareLogFile = QStringLiteral("OrsaLOG.txt");

QColor stableColour(bool stable) {
    return stable ? QColor(0, 170, 0) : QColor(255, 60, 60);
}

QColor barColour(bool stable) {
    return stable ? QColor(0, 200, 0) : QColor(255, 60, 60);
}

} // namespace

// Filled by position, so the order here must follow LoggedSensor's. Two numbers swapped would
// still compile and end up in the wrong place in the log.
LoggedSensor LoggedValues(const TDUT &s) {
    return {s.SerialNumber, s.FreqFull,    s.FreqEmpty, s.LevelN,
            s.FreqF,        s.Temperature, s.RawFreq,   s.LevelStable};
}

TTarirLogPage::TTarirLogPage(IPageHost &host, QWidget *parent)
    : TPage(host, PageTarirLog, parent), ui(std::make_unique<Ui::TTarirLogPage>()),
      m_clock([] { return QDateTime::currentDateTime(); }) {
    ui->setupUi(this);
    // Needs setupUi first, which creates the widgets. The order is that of SensorPanel's members;
    // the first eight are all QLabel pointers, so the compiler does not notice two of them
    // swapped.
    m_panels = {SensorPanel{ui->LbTLLevelA, ui->LbTLFreqA, ui->LbTLTempA, ui->LbTLRAWFreqA, ui->LbTLSNA,
                            ui->LbTLEptyFreqA, ui->LbTLFullFreqA, ui->LbTLChartPercA, ui->ChartTLA},
                SensorPanel{ui->LbTLLevelB, ui->LbTLFreqB, ui->LbTLTempB, ui->LbTLRAWFreqB, ui->LbTLSNB,
                            ui->LbTLEptyFreqB, ui->LbTLFullFreqB, ui->LbTLChartPercB, ui->ChartTLB}};
    host.WatchTitleDrag(ui->LbTarirLogTitle);
}

// Defined here because the header only forward-declares Ui::TTarirLogPage, and unique_ptr needs
// the complete type to delete it.
TTarirLogPage::~TTarirLogPage() = default;

void TTarirLogPage::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    TPage::changeEvent(event);
}

// The same index picks the sensor here and its panel in m_panels, so it must be 0 or 1.
TDUT &TTarirLogPage::sensor(int index) const {
    return index == 0 ? host().DutA() : host().DutB();
}

void TTarirLogPage::MenuClick(QObject *) {
    if (!EnterPage())
        return;
    if (!dut().Connected)
        return;
    for (int i = 0; i < 2; ++i)
        resetSensor(i);
    for (int i = 0; i < 2; ++i)
        readSerialNumber(i);
    for (int i = 0; i < 2; ++i)
        readCalibFreqs(i);
    const LogClock clock = LogClockText(m_clock());
    // Without a start line the log does not begin: no reading follows and polling is not switched
    // on here.
    if (!appendLine(TareLogStartLine(clock, LoggedValues(sensor(0)), LoggedValues(sensor(1)))))
        return;
    TarirLogToFile();
    host().SetPollEnabled(true);
}

// The object is cleared along with the labels, so a failed first reading does not log values from
// an earlier visit. FreqFull and FreqEmpty are left alone, and the labels for them and the serial
// number are rewritten by their read methods whether the read succeeds or not.
void TTarirLogPage::resetSensor(int index) {
    TDUT &s = sensor(index);
    s.SerialNumber = 0;
    s.LevelN = 0;
    s.FreqF = 0;
    s.Temperature = 0;
    s.RawFreq = 0;
    s.LevelStable = false;
    const SensorPanel &p = m_panels[index];
    p.level->setText(QCoreApplication::translate("TTarirLogPage", "Уровень (N) :"));
    p.freq->setText(QCoreApplication::translate("TTarirLogPage", "Частота (F) :"));
    p.temp->setText(QCoreApplication::translate("TTarirLogPage", "Температура : ----"));
    p.rawFreq->setText(QStringLiteral("RAW Freq: ----- Hz"));
    p.percent->setText(QStringLiteral("0 %"));
    SetTextColour(p.rawFreq, QColor(128, 128, 128));
    SetTextColour(p.percent, QColor(128, 128, 128));
    p.gauge->clear();
}

void TTarirLogPage::readSerialNumber(int index) {
    TDUT &s = sensor(index);
    m_panels[index].serial->setText(s.ReadSerialNumber()
                                        ? QStringLiteral("SN: ") + PaddedSerialNumber(s.SerialNumber)
                                        : QStringLiteral("SN: ---------"));
}

// After a failed read the object keeps its previous frequencies, and the start line carries them.
void TTarirLogPage::readCalibFreqs(int index) {
    TDUT &s = sensor(index);
    const SensorPanel &p = m_panels[index];
    if (s.ReadCalibFreqs()) {
        p.fullFreq->setText(QStringLiteral("Full Freq: %1 Hz").arg(s.FreqFull));
        p.emptyFreq->setText(QStringLiteral("Empty Freq: %1 Hz").arg(s.FreqEmpty));
    } else {
        p.fullFreq->setText(QStringLiteral("Full Freq: ----- Hz"));
        p.emptyFreq->setText(QStringLiteral("Empty Freq: ----- Hz"));
    }
}

void TTarirLogPage::TarirLogToFile() {
    for (int i = 0; i < 2; ++i) {
        TDUT &s = sensor(i);
        // The raw frequency is asked for only after the live data arrived, and the panel changes
        // only when both reads succeeded; otherwise it keeps its last texts.
        if (s.ReadLiveData() && s.ReadRawFreq())
            showReading(i);
    }
    // Taken after both sensors were read, so the time is that of the end of the reading.
    const LogClock clock = LogClockText(m_clock());
    appendLine(TareLogDataLine(clock, LoggedValues(sensor(0)), LoggedValues(sensor(1))));
}

void TTarirLogPage::showReading(int index) {
    const TDUT &s = sensor(index);
    const SensorPanel &p = m_panels[index];
    p.level->setText(msg(msg_dutcmd_leveln) + QString::number(s.LevelN));
    p.freq->setText(msg(msg_dutcmd_freqf) + QString::number(s.FreqF));
    p.temp->setText(msg(msg_dutcmd_tempr) + QString::number(s.Temperature) + CelsiusText());
    const int percent = LevelPercent(s.LevelN);
    p.gauge->setLevel(percent, barColour(s.LevelStable));
    p.percent->setText(QString::number(percent) + QLatin1Char('%'));
    SetTextColour(p.percent, stableColour(s.LevelStable));
    SetTextColour(p.rawFreq, stableColour(s.LevelStable));
    p.rawFreq->setText(QStringLiteral("RAW Freq: %1 Hz").arg(s.RawFreq));
}

// Reports a failure itself, so callers only decide whether to go on: MenuClick stops, while
// TarirLogToFile ignores the result and the next tick tries to write again.
bool TTarirLogPage::appendLine(const QString &line) {
    const Outcome appended = named(AppendTextLine(FilesPath(kTareLogFile), line), kTareLogFile);
    if (appended)
        return true;
    host().StatMsg(StatError, QCoreApplication::translate("TTarirLogPage", "Ошибка записи в файл лога") +
                                  QStringLiteral(": ") + appended.error);
    return false;
}

} // namespace orsa
