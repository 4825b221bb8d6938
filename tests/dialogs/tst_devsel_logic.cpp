// Decisions of the device search and manual calibration dialogs that need no window: the addresses a
// search asks, the port chosen in the list, the frequency field's keys and value.

#include "dialogs/logic/DevSelLogic.h"
#include "dialogs/logic/ManualFreqEntry.h"

#include <QTest>

using namespace orsa;

// Tests the dialogs' decisions as plain function calls, with neither a dialog nor a device. Most
// slots come in pairs: the _data slot lists the rows, and the slot of the same name fetches one
// row, calls the function and compares the result. Refused input shows up as an empty optional, an
// index of -1 or false, depending on the function. The slots share no state, so they can run alone
// or in any order.
class TestDevSelLogic : public QObject {
    Q_OBJECT

private slots:
    void searchRange_data() {
        QTest::addColumn<bool>("broadcast");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("stop");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("expectedStart");
        QTest::addColumn<int>("expectedStop");
        // Broadcast wins over the editors: 10 to 5 would be refused as a range, yet the result is
        // 255 to 255.
        QTest::newRow("broadcast ignores the editors") << true << 10 << 5 << true << 255 << 255;
        QTest::newRow("default range") << false << 0 << 5 << true << 0 << 5;
        QTest::newRow("one address") << false << 3 << 3 << true << 3 << 3;
        QTest::newRow("whole range") << false << 0 << 254 << true << 0 << 254;
        // The zeros in the expected columns of refused rows are fillers; the test returns before
        // it fetches them.
        QTest::newRow("start above stop") << false << 10 << 5 << false << 0 << 0;
        QTest::newRow("start one above stop") << false << 6 << 5 << false << 0 << 0;
    }
    void searchRange() {
        QFETCH(bool, broadcast);
        QFETCH(int, start);
        QFETCH(int, stop);
        QFETCH(bool, valid);
        const std::optional<AddressRange> range = SearchAddressRange(broadcast, start, stop);
        QCOMPARE(range.has_value(), valid);
        // An empty optional must not be dereferenced, so a refused range ends the test here.
        if (!valid)
            return;
        QFETCH(int, expectedStart);
        QFETCH(int, expectedStop);
        QCOMPARE(int(range->start), expectedStart);
        QCOMPARE(int(range->stop), expectedStop);
    }

    // An empty list gives -1. Otherwise a preselected name that is missing or not in the list
    // falls back to index 0, so a list with entries always has one chosen.
    void portToSelect_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("preselected");
        QTest::addColumn<int>("index");
        const QStringList three{"ttyS0", "ttyUSB0", "/dev/pts/4"};
        QTest::newRow("no port") << QStringList{} << QString("/dev/pts/4") << -1;
        QTest::newRow("none preselected") << three << QString() << 0;
        QTest::newRow("preselected present") << three << QString("/dev/pts/4") << 2;
        QTest::newRow("preselected absent") << three << QString("/dev/pts/9") << 0;
        QTest::newRow("preselected first") << three << QString("ttyS0") << 0;
    }
    void portToSelect() {
        QFETCH(QStringList, names);
        QFETCH(QString, preselected);
        QFETCH(int, index);
        QCOMPARE(PortIndexToSelect(names, preselected), index);
    }

    void portListTakesAtMost255Names() {
        QStringList names;
        // Of the 300 names tty0 to tty299, the first 255 stay, so the last one kept is tty254.
        for (int i = 0; i < 300; ++i)
            names << QStringLiteral("tty%1").arg(i);
        const QStringList taken = PortListNames(names);
        QCOMPARE(taken.size(), 255);
        QCOMPARE(taken.first(), QStringLiteral("tty0"));
        QCOMPARE(taken.last(), QStringLiteral("tty254"));
        QCOMPARE(PortListNames({"b", "a"}), QStringList({"b", "a"})); // system order kept
    }

    void calibFrequency_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<uint>("value");
        QTest::newRow("empty") << QString() << false << 0u;
        QTest::newRow("digits") << QString("75000") << true << 75000u;
        // The text is read as decimal whatever its leading zeros: 00120 is 120, not an octal
        // number.
        QTest::newRow("leading zeros") << QString("00120") << true << 120u;
        QTest::newRow("zero") << QString("0") << true << 0u;
        // The parser takes six digits although the key filter below stops typing at five, so a
        // longer value put into the field by other means still parses.
        QTest::newRow("six digits shown from the sensor") << QString("100000") << true << 100000u;
        // 4294967295 is 2^32 - 1, the largest uint32_t; one more must be refused, not wrapped to
        // 0.
        QTest::newRow("largest 32-bit") << QString("4294967295") << true << 4294967295u;
        QTest::newRow("beyond 32 bits") << QString("4294967296") << false << 0u;
        QTest::newRow("sign") << QString("+500") << false << 0u;
        QTest::newRow("negative") << QString("-5") << false << 0u;
        QTest::newRow("blank") << QString(" 500") << false << 0u;
        QTest::newRow("letters") << QString("5a0") << false << 0u;
        // Unicode counts these characters as digits, but only 0 to 9 are accepted.
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0661\u0662") << false << 0u;
    }
    void calibFrequency() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(uint, value);
        const std::optional<uint32_t> frequency = ParseCalibFrequency(text);
        QCOMPARE(frequency.has_value(), valid);
        if (valid)
            QCOMPARE(*frequency, value);
    }

    // lengthAfter is the length the text would have once the key is applied: 5 passes and 6 does
    // not.
    void frequencyKey_data() {
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<bool>("shortcut");
        QTest::addColumn<int>("lengthAfter");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("digit") << QString("7") << false << 1 << true;
        QTest::newRow("fifth digit") << QString("7") << false << 5 << true;
        QTest::newRow("sixth digit") << QString("7") << false << 6 << false;
        QTest::newRow("letter") << QString("a") << false << 1 << false;
        QTest::newRow("blank") << QString(" ") << false << 1 << false;
        QTest::newRow("minus") << QString("-") << false << 1 << false;
        // Keys that insert no printable text pass whatever the length, here 9; otherwise a full
        // field could not be edited or left by keyboard.
        QTest::newRow("key without text") << QString() << false << 9 << true;
        QTest::newRow("backspace") << QString("\b") << false << 9 << true;
        QTest::newRow("paste as control character") << QString(QChar(0x16)) << false << 9 << true;
        // The same letter is refused in the row "letter"; the shortcut flag alone makes the
        // difference.
        QTest::newRow("select all with its letter") << QString("a") << true << 9 << true;
    }
    void frequencyKey() {
        QFETCH(QString, keyText);
        QFETCH(bool, shortcut);
        QFETCH(int, lengthAfter);
        QFETCH(bool, accepted);
        QCOMPARE(ManualFreqKeyAccepted(keyText, shortcut, lengthAfter), accepted);
    }
};

// Starts a QCoreApplication only, so no widget may be created in this test.
QTEST_GUILESS_MAIN(TestDevSelLogic)
#include "tst_devsel_logic.moc"
