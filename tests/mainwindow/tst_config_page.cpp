// The technological page end to end against a simulated sensor: what it reads on entry, the serial
// number and delta writes with their bounds, and single-sensor data logging tick by tick.

#include "PageRig.h"
#include "codec/Commands.h"
#include "files/TextLines.h"
#include "logging/LogLines.h"
#include "mainwindow/pages/ConfigInput.h"
#include "mainwindow/pages/ConfigPage.h"
#include "tests/support/CrLfLines.h"
#include "tests/support/FullDevice.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>

using namespace orsa;
using orsa::testing::crLfLines;
using namespace orsa::testing;

namespace {

// The address of the simulated sensor that init() starts and that the tests change and inspect.
constexpr uint8_t kAddress = 3;
// A fixed time handed to the page as its clock, so that whole log lines can be compared.
const QDateTime kNow(QDate(2026, 12, 14), QTime(14, 56, 22));

} // namespace

class TestConfigPage : public QObject {
    Q_OBJECT

    PageRig m_rig;
    // Fetched again from the window in each init(), since the rig is started and stopped around
    // each test and each data row.
    TConfigPage *m_page = nullptr;
    // Texts the page would have shown in message boxes, in order of appearance.
    QStringList m_messages;
    // What the replaced file chooser returns; empty stands for a cancelled dialog.
    QString m_chosenPath;
    // Date and time, each followed by a semicolon: the beginning expected of a data log line.
    QString m_lineStart;

    QString label(const char *name) const { return m_rig.child<QLabel>(name)->text(); }
    QLineEdit *field(const char *name) const { return m_rig.child<QLineEdit>(name); }
    // Can be called again while the page is already open: the click then reads the sensor anew,
    // which failedReadsOnEntry() relies on.
    void enter() {
        m_rig.click("MBtnConfig");
        QCOMPARE(m_rig.window->CurrentPage(), PageConfig);
    }
    // Logging takes two steps: the button asks for the path and opens the file, then the check box
    // lets the ticks write lines. The path must be set before the click because the chooser reads
    // it at that moment.
    void startDataLog(const QString &path) {
        m_chosenPath = path;
        m_rig.click("MBtnSNPlus1");
        QVERIFY(m_page->DataLogOpen());
        m_rig.child<QCheckBox>("ChBoxLogging")->setChecked(true);
    }

private slots:
    // Set once, before the first window is started. The expected texts contain plain digits such
    // as 101000, so a number formatted with this locale's digit grouping would fail.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void init() {
        AppOptions options;
        options.service = true;
        QVERIFY(m_rig.start({{kAddress}}, options));
        m_page = qobject_cast<TConfigPage *>(m_rig.window->Page(PageConfig));
        // The cast gives null for a page of another class, and the test must stop here before the
        // hooks below are set on it.
        QVERIFY(m_page);
        m_messages.clear();
        m_chosenPath.clear();
        // The hooks capture this and use the members when they are called, so a test can still
        // choose its path after init() has finished.
        m_page->setMessageBox([this](QWidget *, const QString &text) { m_messages << text; });
        m_page->setFileChooser([this](QWidget *, const QString &) { return m_chosenPath; });
        m_page->setClock([] { return kNow; });
        // The prefix is built with LogClockText() itself. The log tests therefore check that the
        // stamp is there and fits the clock, not how it is formatted.
        const LogClock clock = LogClockText(kNow);
        m_lineStart = clock.date + QLatin1Char(';') + clock.time + QLatin1Char(';');
    }
    void cleanup() { m_rig.stop(); }

    // --- pure input checks ---

    void parseSerialNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint32>("value");
        QTest::newRow("0") << "0" << true << 0u;
        QTest::newRow("max") << "4294967295" << true << 4294967295u;
        // One above the largest 32-bit value. Narrowed without a check, 4294967296 would turn into
        // 0, which is a valid serial number.
        QTest::newRow("too large") << "4294967296" << false << 0u;
        QTest::newRow("empty") << "" << false << 0u;
        QTest::newRow("negative") << "-1" << false << 0u;
        QTest::newRow("letters") << "12a" << false << 0u;
    }
    void parseSerialNumber() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(quint32, value);
        const std::optional<uint32_t> parsed = ParseSerialNumber(text);
        QCOMPARE(parsed.has_value(), valid);
        // The value column is a mere filler in the refused rows, and reading an empty optional
        // would be undefined.
        if (valid)
            QCOMPARE(*parsed, value);
    }

    void parseDelta_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result");
        // Both bounds belong to the range: 100 and 10000 pass, 99 and 10001 do not.
        QTest::newRow("100") << "100" << int(DeltaInput::Accepted);
        QTest::newRow("10000") << "10000" << int(DeltaInput::Accepted);
        QTest::newRow("99") << "99" << int(DeltaInput::OutOfRange);
        QTest::newRow("10001") << "10001" << int(DeltaInput::OutOfRange);
        // Shows that the range is checked before any narrowing: cut to 16 bits, 70000 would become
        // 4464 and pass as valid.
        QTest::newRow("70000") << "70000" << int(DeltaInput::OutOfRange);
        // Empty input has its own result because the page shows a different message for it than
        // for a number out of range.
        QTest::newRow("empty") << "" << int(DeltaInput::NotInteger);
    }
    void parseDelta() {
        QFETCH(QString, text);
        QFETCH(int, result);
        QCOMPARE(int(ParseDeltaStab(text).result), result);
    }

    // --- the page ---

    void layout() {
        for (const char *panel : {"BCPSensAddr1", "BCPSensAddr2", "BCPSensAddr3", "BCPSensAddr4"})
            QCOMPARE(m_rig.child<QWidget>(panel)->width(), 216);
        QCOMPARE(field("EdNewSN")->text(), QStringLiteral("1"));
        // Ten characters are enough for 4294967295 but also admit 9999999999, so the length limit
        // does not replace the check of the value.
        QCOMPARE(field("EdNewSN")->maxLength(), 10);
        QCOMPARE(field("EdNewDeltaStab")->text(), QStringLiteral("1000"));
        QCOMPARE(field("EdNewDeltaStab")->maxLength(), 5);
        QCOMPARE(field("EdLogFilePath")->text(), QStringLiteral("имя файла"));
        QVERIFY(field("EdLogFilePath")->isReadOnly());
        QCOMPARE(field("EdLogFilePath")->maxLength(), 300);
        QCOMPARE(label("LbNewDeltaStab"), QStringLiteral("Новая дельта (100-10000):"));
        QVERIFY(!m_rig.child<QCheckBox>("ChBoxLogging")->isChecked());
    }

    void entryReadsTheSensor_data() {
        QTest::addColumn<quint32>("serial");
        QTest::addColumn<QString>("shown");
        // The number is padded with zeros to nine digits. That is a minimum width: the next row
        // shows all ten digits, and its value lies above the signed 32-bit range.
        QTest::newRow("7") << 7u << "Текущий S/N: 000000007";
        QTest::newRow("ten digits") << 4000000000u << "Текущий S/N: 4000000000";
    }
    void entryReadsTheSensor() {
        QFETCH(quint32, serial);
        QFETCH(QString, shown);
        // The sensor is changed before enter() because the page reads these values when it is
        // opened.
        m_rig.changeSensor(kAddress, [&](sim::SensorModel &s) {
            s.state().serialNumber = serial;
            s.state().deltaStab = 750;
            s.state().freqFull = 81234;
            s.state().freqEmpty = 101000;
        });
        enter();
        QVERIFY(m_rig.statusIs(StatInfo, QStringLiteral("Технологические операции")));
        // The page reads once and then leaves the periodic polling off.
        QVERIFY(!m_rig.window->PollEnabled());
        QCOMPARE(label("LbCurrSN"), shown);
        QCOMPARE(label("LbCalibFreqMin"), QStringLiteral("Полный бак: 81234 Гц"));
        QCOMPARE(label("LbCalibFreqMax"), QStringLiteral("Пустой бак: 101000 Гц"));
        QCOMPARE(label("LbCurDeltaStab"), QStringLiteral("Текущая дельта: 750"));
    }

    void failedReadsOnEntry() {
        enter();
        // The first entry succeeds and gives the label a real number. After the second one, with
        // the reads unanswered, the serial number keeps that text while the other labels fall back
        // to dashes.
        const QString serial = label("LbCurrSN");
        m_rig.changeSensor(kAddress, [](sim::SensorModel &s) {
            s.ignore(CmdReadSerialNumber);
            s.ignore(CmdReadCalibFreqs);
            s.ignore(CmdReadDeltaStab);
        });
        enter();
        QCOMPARE(label("LbCurrSN"), serial);
        QCOMPARE(label("LbCalibFreqMin"), QStringLiteral("Полный бак: ---"));
        QCOMPARE(label("LbCalibFreqMax"), QStringLiteral("Пустой бак: ---"));
        QCOMPARE(label("LbCurDeltaStab"), QStringLiteral("Текущая дельта: ---"));
    }

    void entryWithoutSensorKeepsTheLabels() {
        m_rig.dut.Connected = false;
        // Counting the frames on the bus proves that the page does not even try to read while the
        // connection flag is off.
        const uint64_t before = m_rig.bus->framesSeen();
        enter();
        QCOMPARE(label("LbCurDeltaStab"), QStringLiteral("Текущая дельта: ---"));
        QCOMPARE(m_rig.bus->framesSeen(), before);
    }

    void serialNumberWrite_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("written");
        QTest::newRow("max") << "4294967295" << true;
        QTest::newRow("small") << "7" << true;
        QTest::newRow("too large") << "4294967296" << false;
        QTest::newRow("empty") << "" << false;
    }
    void serialNumberWrite() {
        QFETCH(QString, text);
        QFETCH(bool, written);
        enter();
        // Remembered so that the refused rows can show that the sensor still has its old number.
        const uint32_t before = m_rig.sensor(kAddress).serialNumber;
        field("EdNewSN")->setText(text);
        m_rig.click("MBtnNewSN");
        if (written) {
            QVERIFY(m_rig.statusIs(StatSuccess, QStringLiteral("Новый серийник сохранен!")));
            QCOMPARE(m_rig.sensor(kAddress).serialNumber, text.toUInt());
            // A successful write has to refresh two places, the label on this page and the one
            // with the window's sensor data.
            QCOMPARE(label("LbCurrSN"), QStringLiteral("Текущий S/N: ") + PaddedSerialNumber(text.toUInt()));
            QCOMPARE(m_rig.child<QLabel>("LbSerNum")->text(),
                     QStringLiteral("S/n: ") + PaddedSerialNumber(text.toUInt()));
            // Polling was off after entry and runs again after a successful write; a refused
            // number leaves it off.
            QVERIFY(m_rig.window->PollEnabled());
        } else {
            QVERIFY(m_rig.statusIs(StatError, QStringLiteral("Некорректный серийник")));
            QVERIFY(isMarkedRefused(field("EdNewSN")));
            QCOMPARE(m_rig.sensor(kAddress).serialNumber, before);
            QVERIFY(!m_rig.window->PollEnabled());
            // A simulated key press, not setText(), stands for the user correcting the number, and
            // it takes the mark off the field.
            QTest::keyClick(field("EdNewSN"), Qt::Key_1);
            QVERIFY(!isMarkedRefused(field("EdNewSN")));
        }
    }

    void serialNumberWriteWithoutSensor() {
        enter();
        // The flag is cleared only after entry, so the click meets a sensor that was there when
        // the page opened.
        m_rig.dut.Connected = false;
        m_rig.click("MBtnNewSN");
        QVERIFY(m_rig.statusIs(StatError, QStringLiteral("Нет связи с датчиком.")));
    }

    void serialNumberWriteWhileThePortIsBusyIsDeferred() {
        enter();
        field("EdNewSN")->setText(QStringLiteral("55"));
        m_rig.setBusy(true);
        m_rig.click("MBtnNewSN");
        // The click is not lost while the port is busy: the window remembers the action and
        // carries it out once the port is free. That happens later, in the event loop, hence the
        // retrying comparison below.
        QCOMPARE(m_rig.window->NextAct(), int(ActNewSN));
        m_rig.setBusy(false);
        QTRY_COMPARE(m_rig.sensor(kAddress).serialNumber, 55u);
    }

    void serialNumberSteps_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("result");
        // Stepping stops at both ends. Unsigned arithmetic would otherwise wrap 0 to 4294967295,
        // and the largest number to 0.
        QTest::newRow("minus on 0") << "0"
                                    << "MBtnSNMinus"
                                    << "0";
        QTest::newRow("minus") << "10"
                               << "MBtnSNMinus"
                               << "9";
        QTest::newRow("plus on max") << "4294967295"
                                     << "MBtnSNPlus"
                                     << "4294967295";
        // The step from 2147483647 to 2147483648 would overflow a signed 32-bit integer.
        QTest::newRow("plus past 31 bits") << "2147483647"
                                           << "MBtnSNPlus"
                                           << "2147483648";
        // The text is parsed as decimal and printed anew, so "0009" becomes 9, then 10, without
        // its zeros.
        QTest::newRow("leading zeros go") << "0009"
                                          << "MBtnSNPlus"
                                          << "10";
    }
    void serialNumberSteps() {
        QFETCH(QString, text);
        QFETCH(QString, button);
        QFETCH(QString, result);
        // The step buttons edit the field only; the unchanged frame count shows that nothing is
        // sent to the sensor.
        const uint64_t before = m_rig.bus->framesSeen();
        field("EdNewSN")->setText(text);
        m_rig.click(button.toLatin1().constData());
        QCOMPARE(field("EdNewSN")->text(), result);
        QCOMPARE(m_rig.bus->framesSeen(), before);
    }

    void serialNumberStepRefused() {
        // Fits the field's ten characters but exceeds 4294967295. The text must stay as typed so
        // that the user can correct it.
        field("EdNewSN")->setText(QStringLiteral("9999999999"));
        m_rig.click("MBtnSNPlus");
        QVERIFY(m_rig.statusIs(StatError, QStringLiteral("Некорректный серийник")));
        QVERIFY(isMarkedRefused(field("EdNewSN")));
        QCOMPARE(field("EdNewSN")->text(), QStringLiteral("9999999999"));
    }

    void deltaWrite_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // An empty message column marks a value that is to be written without a message box.
        QTest::newRow("100") << "100"
                             << "";
        QTest::newRow("10000") << "10000"
                               << "";
        QTest::newRow("99") << "99"
                            << "Дельта вне диапазона [100 .. 10 000]";
        QTest::newRow("10001") << "10001"
                               << "Дельта вне диапазона [100 .. 10 000]";
        QTest::newRow("70000") << "70000"
                               << "Дельта вне диапазона [100 .. 10 000]";
        QTest::newRow("empty") << ""
                               << "Ошибка преобразования дельты стабильности";
    }
    void deltaWrite() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        // The value 500 appears in no row, so finding it afterwards proves that a refused delta
        // never reached the sensor.
        m_rig.changeSensor(kAddress, [](sim::SensorModel &s) { s.state().deltaStab = 500; });
        field("EdNewDeltaStab")->setText(text);
        m_rig.click("MBtnNewDeltaStab");
        if (message.isEmpty()) {
            QVERIFY(m_messages.isEmpty());
            QCOMPARE(int(m_rig.sensor(kAddress).deltaStab), text.toInt());
            QCOMPARE(label("LbCurDeltaStab"), QStringLiteral("Текущая дельта: ") + text);
            QVERIFY(m_rig.statusIs(StatSuccess, QStringLiteral("Новая дельта записана")));
        } else {
            QCOMPARE(m_messages, QStringList{message});
            QCOMPARE(int(m_rig.sensor(kAddress).deltaStab), 500);
        }
    }

    void deltaWriteFails() {
        // Unlike the serial number write, this one reports a failed write and not a missing
        // connection when the flag is off.
        m_rig.dut.Connected = false;
        m_rig.changeSensor(kAddress, [](sim::SensorModel &s) { s.ignore(CmdWriteDeltaStab); });
        m_rig.click("MBtnNewDeltaStab");
        QVERIFY(m_rig.statusIs(StatError, QStringLiteral("Ошибка записи дельты")));
    }

    // --- data logging ---

    void dataLogLinePerTick() {
        const QString path = m_rig.dirPath(QStringLiteral("data.txt"));
        startDataLog(path);
        QCOMPARE(field("EdLogFilePath")->text(), QDir::toNativeSeparators(path));
        m_rig.changeSensor(kAddress, [](sim::SensorModel &s) { s.state().rawFreq = 91000; });
        // The timer slot is called directly, so the test decides the number of ticks and does not
        // wait for real time.
        m_rig.window->TimerExchTimer();
        m_rig.window->TimerExchTimer();
        // The file is read while the page still has the log open, so each line must have reached
        // it by the end of its tick.
        const QStringList lines = crLfLines(path);
        QCOMPARE(lines.size(), 2);
        // Level and frequency are taken from the window's own data after the ticks. The raw
        // frequency is the only reading pinned to a number, the one set in the simulator above.
        const QString level = QString::number(m_rig.dut.LevelN);
        const QString freq = QString::number(m_rig.dut.FreqF);
        for (const QString &line : lines)
            QCOMPARE(line, m_lineStart + QStringLiteral("91000;") + level + QLatin1Char(';') + freq);
    }

    void dataLogOnAPageThatPollsNothing() {
        const QString path = m_rig.dirPath(QStringLiteral("data.txt"));
        startDataLog(path);
        // Leaves for a page on which polling is off. A running log must still get its line on each
        // tick.
        m_rig.click("MBtnLog");
        QVERIFY(!m_rig.window->PollEnabled());
        m_rig.window->TimerExchTimer();
        QCOMPARE(crLfLines(path).size(), 1);
    }

    void dataLogStopsWithTheBoxAndKeepsTheFile() {
        const QString path = m_rig.dirPath(QStringLiteral("data.txt"));
        startDataLog(path);
        m_rig.window->TimerExchTimer();
        m_rig.child<QCheckBox>("ChBoxLogging")->setChecked(false);
        m_rig.window->TimerExchTimer();
        QCOMPARE(crLfLines(path).size(), 1);
        // Clearing the box only pauses the lines. The file stays open, so logging could go on
        // without choosing it again.
        QVERIFY(m_page->DataLogOpen());
    }

    void dataLogOfASilentSensor() {
        const QString path = m_rig.dirPath(QStringLiteral("data.txt"));
        startDataLog(path);
        sim::FaultSpec silence;
        silence.kind = sim::FaultKind::Silence;
        // The fault is set after the log has started. A tick without an answer still writes a
        // line, with 999999 in the three value fields, so the gap remains visible in the file.
        m_rig.bus->setFault(silence);
        m_rig.window->TimerExchTimer();
        QCOMPARE(crLfLines(path), QStringList{m_lineStart + QStringLiteral("999999;999999;999999")});
    }

    void dataLogAppendsToAnExistingFile() {
        const QString path = m_rig.dirPath(QStringLiteral("data.txt"));
        QVERIFY(SaveTextLines(path, {QStringLiteral("earlier")}));
        startDataLog(path);
        m_rig.window->TimerExchTimer();
        const QStringList lines = crLfLines(path);
        // The old line plus one tick makes two, which shows that the file is extended and not
        // truncated.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.first(), QStringLiteral("earlier"));
    }

    // A line the full disk does not take is told with the file's name and the system's reason.
    void dataLogOnAFullDiskTellsFileAndReason() {
        const QString device = orsa::testing::FullDevice(m_rig.dirPath(QString()));
        startDataLog(device);
        m_rig.window->TimerExchTimer();
        QVERIFY2(
            m_rig.statusIs(StatError, QStringLiteral("Ошибка доступа к файлу: %1: No space left on device")
                                          .arg(QFileInfo(device).fileName())),
            qPrintable(m_rig.statusText()));
        QVERIFY(orsa::testing::IsCharDevice(device));
    }

    void dataLogFileThatCannotBeOpened() {
        m_chosenPath = m_rig.dirPath(QStringLiteral("missing/data.txt"));
        m_rig.click("MBtnSNPlus1");
        // Named, with the system's reason.
        QCOMPARE(m_messages,
                 QStringList{QStringLiteral("Ошибка доступа к файлу: data.txt: No such file or directory")});
        QVERIFY(!m_page->DataLogOpen());
        QCOMPARE(field("EdLogFilePath")->text(), QStringLiteral("имя файла"));
    }

    void dataLogChooserCancelled() {
        // init() has left the path empty, so the chooser answers as a cancelled dialog does, and
        // that is no error worth a message.
        m_rig.click("MBtnSNPlus1");
        QVERIFY(m_messages.isEmpty());
        QVERIFY(!m_page->DataLogOpen());
    }

    void closingTheWindowClosesTheDataLog() {
        startDataLog(m_rig.dirPath(QStringLiteral("data.txt")));
        m_rig.window->close();
        QVERIFY(!m_page->DataLogOpen());
    }
};

// Needs the widget application that this macro sets up, because the tests build and click a real
// window.
QTEST_MAIN(TestConfigPage)
#include "tst_config_page.moc"
