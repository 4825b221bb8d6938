// The two-sensor logging page end to end: two simulated sensors at addresses 3 and 5 on one bus,
// their panels, and the tare log "OrsaLOG.txt" in the working directory.

#include "PageRig.h"
#include "codec/Commands.h"
#include "logging/LogLines.h"
#include "mainwindow/pages/LevelGauge.h"
#include "mainwindow/pages/TarirLogPage.h"
#include "tests/support/CrLfLines.h"

#include <QDir>
#include <QFile>

using namespace orsa;
using namespace orsa::testing;

namespace {

// Fixed time handed to the page's clock in init(), so that the header and the stamp of the log
// lines can be compared exactly.
const QDateTime kNow(QDate(2026, 12, 14), QTime(14, 56, 22));

// Reads the whole log afresh at each call. The path is relative, so the current directory decides
// which file is read.
QStringList logLines() {
    return orsa::testing::crLfLines(QStringLiteral("OrsaLOG.txt"));
}

} // namespace

// Every test starts from init(), with a window over the two sensors whose page has not been
// entered yet. Expected log lines are built from the window's own DutA() and DutB(), so the tests
// check that file, labels and readings agree, not how a level is computed from a frequency.
class TestTarirLogPage : public QObject {
    Q_OBJECT

    PageRig m_rig;
    // Date and time of kNow joined by a semicolon, made in init(): the first two fields of each
    // data line.
    QString m_stamp;

    QString label(const char *name) const { return m_rig.child<QLabel>(name)->text(); }
    // Builds the line the log should hold for two readings: the stamp's date and time, then level,
    // frequency, temperature, raw frequency and a 1 or 0 for stability, first for `a`, then for
    // `b`. That makes twelve fields, and swapping the arguments swaps the sensors' columns.
    QString dataLine(const TDUT &a, const TDUT &b) const {
        const auto fields = [](const TDUT &s) {
            return QStringLiteral("%1;%2;%3;%4;%5")
                .arg(s.LevelN)
                .arg(s.FreqF)
                .arg(s.Temperature)
                .arg(s.RawFreq)
                .arg(s.LevelStable ? 1 : 0);
        };
        return m_stamp + QLatin1Char(';') + fields(a) + QLatin1Char(';') + fields(b);
    }
    // Opens the page by its menu button. A failed QCOMPARE returns from this helper only; the
    // calling test runs on, though it is already marked as failed.
    void enter() {
        m_rig.click("MBtnTarirLog");
        QCOMPARE(m_rig.window->CurrentPage(), PageTarirLog);
    }

private slots:
    // Runs once, before the first init(), so each window is created with Russian as the default
    // locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void init() {
        AppOptions options;
        options.service = true;
        QVERIFY(m_rig.start({{3}, {5}}, options));
        // The two sensors get different serial numbers and calibration frequencies, so a value
        // shown or logged on the wrong side fails a comparison.
        m_rig.changeSensor(3, [](sim::SensorModel &s) {
            s.state().serialNumber = 1234;
            s.state().freqFull = 80100;
            s.state().freqEmpty = 100100;
            s.state().rawFreq = 90000;
            s.state().stable = true;
        });
        // Negative temperature and an unstable level are set on this sensor only: they test the
        // minus sign, the 0 in the stability field and the second gauge colour.
        m_rig.changeSensor(5, [](sim::SensorModel &s) {
            s.state().serialNumber = 987654321;
            s.state().freqFull = 80500;
            s.state().freqEmpty = 100500;
            s.state().temperature = -5;
            s.state().stable = false;
        });
        auto *page = qobject_cast<TTarirLogPage *>(m_rig.window->Page(PageTarirLog));
        QVERIFY(page);
        // The clock has to be replaced before the page is entered, because entering already writes
        // lines that carry the time.
        page->setClock([] { return kNow; });
        const LogClock clock = LogClockText(kNow);
        m_stamp = clock.date + QLatin1Char(';') + clock.time;
    }
    void cleanup() { m_rig.stop(); }

    // The page is not entered here, so the labels still show their placeholders. The nine dashes
    // match the nine digits a serial number is padded to later, as in 000001234.
    void panelsAtStart() {
        QCOMPARE(m_rig.child<QWidget>("BCPTLA")->size(), QSize(280, 400));
        QCOMPARE(m_rig.child<QWidget>("BCPTLB")->size(), QSize(280, 400));
        QCOMPARE(label("LbTLTitleA"), QStringLiteral("ДУТ-1     (19200, addr=3)"));
        QCOMPARE(label("LbTLTitleB"), QStringLiteral("ДУТ-2     (19200, addr=5)"));
        QCOMPARE(label("LbTLSNA"), QStringLiteral("SN: ---------"));
        QCOMPARE(label("LbTLFreqB"), QStringLiteral("Частота (F) : "));
        QCOMPARE(label("LbTLChartPercA"), QStringLiteral("0%"));
    }

    // Entering alone writes two lines, the header and a first data line, with no timer tick called
    // by the test.
    void entryStartsTheLog() {
        enter();
        QVERIFY(m_rig.statusIs(StatInfo, QStringLiteral("Логирование тарировки двух ДУТ в файл")));
        QVERIFY(m_rig.window->PollEnabled());
        const TDUT &a = m_rig.window->DutA();
        const TDUT &b = m_rig.window->DutB();
        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 2);
        // The header is compared character by character, so a change in the order, names or
        // spacing of its parts fails here.
        QCOMPARE(lines[0], QStringLiteral("========== LOG START at") + LogClockText(kNow).date +
                               QLatin1Char(' ') + LogClockText(kNow).time +
                               QStringLiteral(" dut1.sn=1234 dut1.full.freq=80100 dut1.empty.freq=100100"
                                              " dut2.sn=987654321 dut2.full.freq=80500 dut2.empty.freq=100500"
                                              " =========="));
        QCOMPARE(lines[1], dataLine(a, b));
        QVERIFY(lines[1].contains(QStringLiteral(";-5;")));
        QCOMPARE(label("LbTLSNA"), QStringLiteral("SN: 000001234"));
        QCOMPARE(label("LbTLSNB"), QStringLiteral("SN: 987654321"));
        QCOMPARE(label("LbTLFullFreqA"), QStringLiteral("Full Freq: 80100 Hz"));
        QCOMPARE(label("LbTLEptyFreqB"), QStringLiteral("Empty Freq: 100500 Hz"));
        QCOMPARE(label("LbTLLevelA"), QStringLiteral("Уровень (N) : ") + QString::number(a.LevelN));
        QCOMPARE(label("LbTLFreqA"), QStringLiteral("Частота (F) : ") + QString::number(a.FreqF));
        QCOMPARE(label("LbTLTempB"), QStringLiteral("Температура : -5°С"));
        QCOMPARE(label("LbTLRAWFreqA"), QStringLiteral("RAW Freq: 90000 Hz"));
        // The expected percentage comes from the same LevelPercent(); what is tested is that the
        // label and the gauge both follow sensor A's level.
        const int percent = LevelPercent(a.LevelN);
        QCOMPARE(label("LbTLChartPercA"), QString::number(percent) + QLatin1Char('%'));
        QCOMPARE(m_rig.child<TLevelGauge>("ChartTLA")->level(), percent);
        // Green belongs to the stable sensor at address 3, red to the unstable one at address 5.
        // Comparing rgb() leaves out how the QColor was specified.
        QCOMPARE(m_rig.child<TLevelGauge>("ChartTLA")->barColour().rgb(), QColor(0, 200, 0).rgb());
        QCOMPARE(m_rig.child<TLevelGauge>("ChartTLB")->barColour().rgb(), QColor(255, 60, 60).rgb());
    }

    // Two lines from entering and one for each of the two ticks make four; entering again adds a
    // header and a data line, which makes six, with the new header at index 4.
    void everyTickAddsALine() {
        enter();
        // The timer's handler is called directly, so the number of lines does not depend on how
        // fast the test runs.
        m_rig.window->TimerExchTimer();
        m_rig.window->TimerExchTimer();
        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.last(), dataLine(m_rig.window->DutA(), m_rig.window->DutB()));
        // Entering again starts the log anew below what is there.
        enter();
        const QStringList again = logLines();
        QCOMPARE(again.size(), 6);
        QVERIFY(again[4].startsWith(QStringLiteral("========== LOG START at")));
    }

    void aSilentSensorKeepsItsLastValues() {
        enter();
        const QString levelB = label("LbTLLevelB");
        const QString rawB = label("LbTLRAWFreqB");
        // Held as a copy taken before the tick, since the line expected later needs sensor B's
        // values from before it fell silent.
        const TDUT before = m_rig.window->DutB();
        m_rig.changeSensor(5, [](sim::SensorModel &s) {
            s.ignore(CmdReadLiveData);
            s.ignore(CmdReadRawFreq);
        });
        // Sensor A gets a new frequency, so the test can tell that the tick did read the sensor
        // that still answers.
        m_rig.changeSensor(3, [](sim::SensorModel &s) { s.state().rawFreq = 85000; });
        m_rig.window->TimerExchTimer();
        QCOMPARE(label("LbTLLevelB"), levelB);
        QCOMPARE(label("LbTLRAWFreqB"), rawB);
        QCOMPARE(label("LbTLRAWFreqA"), QStringLiteral("RAW Freq: 85000 Hz"));
        const QStringList lines = logLines();
        // Header, first data line and one line for the tick: a sensor that does not answer does
        // not hold the line back, and its last values fill its fields.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.last(), dataLine(m_rig.window->DutA(), before));
    }

    // The page still opens, as enter() checks, but with no connected sensor it neither creates the
    // log nor starts polling.
    void withoutSensorNothingIsWritten() {
        m_rig.dut.Connected = false;
        enter();
        QVERIFY(!QFile::exists(QStringLiteral("OrsaLOG.txt")));
        QVERIFY(!m_rig.window->PollEnabled());
    }

    void unwritableLogStopsTheStart() {
        // A directory under the log's name cannot be opened for writing as a file, whatever rights
        // the test runs with. mkdir() also fails if the name is already taken, so a log left from
        // before would show here.
        QVERIFY(QDir().mkdir(QStringLiteral("OrsaLOG.txt")));
        enter();
        // Only the beginning is compared, since the text goes on after the file name.
        QVERIFY2(m_rig.statusText().startsWith(QStringLiteral("Ошибка записи в файл лога: OrsaLOG.txt: ")),
                 qPrintable(m_rig.statusText()));
        QCOMPARE(m_rig.statusKind(), int(StatError));
        QVERIFY(!m_rig.window->PollEnabled());
    }
};

QTEST_MAIN(TestTarirLogPage)
#include "tst_tarirlog_page.moc"
