// The lines of the two recorders and the files they go to.

#include "files/TextLines.h"
#include "logging/DataLogFile.h"
#include "logging/LogClock.h"
#include "logging/LogLines.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orsa;

namespace {

// A fixed time, so that whole lines can be compared as text.
const LogClock kClock{QStringLiteral("14.12.2026"), QStringLiteral("14:56:22")};

// The marker keeps a file that is missing or cannot be opened apart from an empty one; without it,
// a check for empty content would also pass when no file exists.
QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The order is serial number, full and empty frequency, two readings, temperature, raw frequency,
// stable flag. Several neighbours share a type, so swapped arguments would compile unnoticed.
LoggedSensor sensor(uint32_t sn, uint32_t full, uint32_t empty, uint16_t n, uint16_t f, int8_t t,
                    uint32_t raw, bool stable) {
    return {sn, full, empty, n, f, t, raw, stable};
}

} // namespace

// These tests check the text of the lines as pure functions of clock and readings first, then the
// files, each in a temporary folder of its own that goes away with the test.
class TestLogging : public QObject {
    Q_OBJECT

private slots:
    void startLine() {
        const QString line = TareLogStartLine(kClock, sensor(1234, 80000, 100000, 0, 0, 0, 0, false),
                                              sensor(7, 81000, 99000, 0, 0, 0, 0, false));
        // The text is fixed to the character, including the missing space after "at". Serial
        // numbers are written here without padding.
        QCOMPARE(line, QStringLiteral("========== LOG START at14.12.2026 14:56:22 dut1.sn=1234 "
                                      "dut1.full.freq=80000 dut1.empty.freq=100000 dut2.sn=7 "
                                      "dut2.full.freq=81000 dut2.empty.freq=99000 =========="));
    }

    void dataLine_data() {
        QTest::addColumn<int>("temperature");
        QTest::addColumn<bool>("stable");
        QTest::addColumn<QString>("expected");
        // After date and time come five fields per sensor: two readings, temperature, raw
        // frequency and the stable flag as 1 or 0. That makes 12 fields and 11 semicolons.
        QTest::newRow("warm, stable") << 21 << true << "14.12.2026;14:56:22;2048;1500;21;90000;1;0;0;-5;0;0";
        QTest::newRow("frost, unsteady")
            << -5 << false << "14.12.2026;14:56:22;2048;1500;-5;90000;0;0;0;-5;0;0";
    }
    void dataLine() {
        QFETCH(int, temperature);
        QFETCH(bool, stable);
        QFETCH(QString, expected);
        // The 1, 2 and 3 are the serial number and the two calibration frequencies; they must not
        // show up in a data line. The temperature goes through int8_t and must come out as a
        // signed number, not as a character.
        const LoggedSensor first = sensor(1, 2, 3, 2048, 1500, int8_t(temperature), 90000, stable);
        const LoggedSensor second = sensor(0, 0, 0, 0, 0, -5, 0, false);
        const QString line = TareLogDataLine(kClock, first, second);
        QCOMPARE(line, expected);
        QCOMPARE(line.count(QLatin1Char(';')), 11);
    }

    void dataLogLine_data() {
        QTest::addColumn<bool>("rawRead");
        QTest::addColumn<bool>("liveRead");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both") << true << true << "14.12.2026;14:56:22;91234;2048;1500";
        // 999999 stands for a value that was not read. The live reading fills two fields, so its
        // loss writes the mark twice, and the line has five fields in each case.
        QTest::newRow("no raw") << false << true << "14.12.2026;14:56:22;999999;2048;1500";
        QTest::newRow("no live") << true << false << "14.12.2026;14:56:22;91234;999999;999999";
        QTest::newRow("unplugged") << false << false << "14.12.2026;14:56:22;999999;999999;999999";
    }
    void dataLogLine() {
        QFETCH(bool, rawRead);
        QFETCH(bool, liveRead);
        QFETCH(QString, expected);
        const std::optional<uint32_t> raw = rawRead ? std::optional<uint32_t>(91234) : std::nullopt;
        const std::optional<LiveReading> live =
            liveRead ? std::optional(LiveReading{2048, 1500}) : std::nullopt;
        QCOMPARE(DataLogLine(kClock, raw, live), expected);
    }

    void paddedSerialNumber_data() {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("7") << quint32(7) << "000000007";
        QTest::newRow("1234") << quint32(1234) << "000001234";
        // Nine digits is the least width, not a limit: 7 gets eight zeros, while the largest
        // 32-bit value keeps all ten of its digits.
        QTest::newRow("nine digits") << quint32(123456789) << "123456789";
        QTest::newRow("ten digits") << quint32(4294967295u) << "4294967295";
    }
    void paddedSerialNumber() {
        QFETCH(quint32, value);
        QFETCH(QString, text);
        QCOMPARE(PaddedSerialNumber(value), text);
    }

    void russianClock() {
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        // The locale is passed in, so the result does not depend on the default of the machine.
        const LogClock clock = LogClockText(QDateTime(QDate(2026, 12, 14), QTime(14, 56, 22)), russian);
        QCOMPARE(clock.date, QStringLiteral("14.12.2026"));
        QCOMPARE(clock.time, QStringLiteral("14:56:22"));
    }

    void longTimeFormatKeepsNoZone_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("ru") << QLocale(QLocale::Russian, QLocale::Russia);
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("de") << QLocale(QLocale::German, QLocale::Germany);
    }
    void longTimeFormatKeepsNoZone() {
        QFETCH(QLocale, locale);
        const QString format = LongTimeFormat(locale);
        // In Qt's time formats the letter t stands for the time zone, which locales put in their
        // long format. Removing it must leave the seconds in place.
        QVERIFY2(!format.contains(QLatin1Char('t')), qPrintable(format));
        QVERIFY2(format.contains(QStringLiteral("ss")), qPrintable(format));
    }

    void crLfLines() {
        // Every line gets its own line end, the empty first one and the last one included, and the
        // text is UTF-8 with no byte order mark in front.
        QCOMPARE(CrLfLines({QString(), QStringLiteral("Журнал"), QStringLiteral("x")}),
                 QByteArray("\r\n") + QStringLiteral("Журнал").toUtf8() + "\r\nx\r\n");
    }

    void saveReplacesAFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log"));
        QVERIFY(SaveTextLines(path, {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
        // The second text is shorter on purpose: if the file were not cut first, the rest of the
        // older lines would follow "ab".
        QVERIFY(SaveTextLines(path, {QStringLiteral("ab")}));
        QCOMPARE(fileBytes(path), QByteArray("ab\r\n"));
        // A missing folder is not created; the save returns false.
        QVERIFY(!SaveTextLines(dir.filePath(QStringLiteral("missing/log.txt")), {QStringLiteral("x")}));
    }

    void appendAddsToTheEnd() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("OrsaLOG.txt"));
        // The file does not exist yet, so the first append has to create it.
        QVERIFY(AppendTextLine(path, QStringLiteral("first")));
        QVERIFY(AppendTextLine(path, QStringLiteral("второй")));
        QCOMPARE(fileBytes(path), QByteArray("first\r\n") + QStringLiteral("второй").toUtf8() + "\r\n");
        // The path of a folder cannot be opened for writing, which gives a failure on any platform
        // without touching file rights.
        QVERIFY(!AppendTextLine(dir.path(), QStringLiteral("a folder is no file")));
    }

    void dataLogFileAppendsToAnExistingFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.txt"));
        QVERIFY(SaveTextLines(path, {QStringLiteral("kept")}));
        TDataLogFile log;
        QVERIFY(!log.isOpen());
        // Writing before a file is open is refused with false and does no harm to a later open.
        QVERIFY(!log.writeLine(QStringLiteral("nowhere")));
        QVERIFY(log.open(path));
        QVERIFY(log.writeLine(QStringLiteral("added")));
        // Each line reaches the file at once, while the file stays open.
        QCOMPARE(fileBytes(path), QByteArray("kept\r\nadded\r\n"));
        log.close();
        QVERIFY(!log.isOpen());
    }

    void dataLogFileKeepsItsFileWhenAnotherCannotBeOpened() {
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first.txt"));
        // Declared after dir, so it is destroyed first, while the folder still exists.
        TDataLogFile log;
        QVERIFY(log.open(first));
        // A failed open must leave the current file open and its path unchanged, so recording can
        // go on.
        QVERIFY(!log.open(dir.filePath(QStringLiteral("missing/second.txt"))));
        QVERIFY(log.isOpen());
        QCOMPARE(log.path(), first);
        const QString second = dir.filePath(QStringLiteral("second.txt"));
        // A successful open changes over without a call to close(). The line then goes only to the
        // second file; the first exists but stays empty.
        QVERIFY(log.open(second));
        QVERIFY(log.writeLine(QStringLiteral("x")));
        QCOMPARE(fileBytes(first), QByteArray());
        QCOMPARE(fileBytes(second), QByteArray("x\r\n"));
    }
};

// Nothing here needs a window, so an application object without a GUI is enough and the tests run
// without a display.
QTEST_GUILESS_MAIN(TestLogging)
#include "tst_logging.moc"
