// The pure codecs of the sensor commands, each against values worked out by hand.

#include "codec/Codecs.h"

#include <QTest>

using namespace orsa;

namespace {

QByteArray hex(const char *text) {
    return QByteArray::fromHex(text);
}

// Copies the array, so the result may outlive it and can be compared with the byte arrays of the
// tables.
template <std::size_t N> QByteArray bytesOf(const std::array<uint8_t, N> &values) {
    return QByteArray(reinterpret_cast<const char *>(values.data()), static_cast<qsizetype>(N));
}

// The pointer is good only while the byte array lives. A temporary, as in raw(hex("...")), lasts
// until the end of the full expression, long enough for a decoder that returns its result by
// value.
const uint8_t *raw(const QByteArray &bytes) {
    return reinterpret_cast<const uint8_t *>(bytes.constData());
}

} // namespace

class CodecsTest : public QObject {
    Q_OBJECT

private slots:
    void firmwareDate_data() {
        QTest::addColumn<int>("word");
        QTest::addColumn<QString>("text");
        // Day in bits 0..4, month in bits 5..8, years since 2000 in bits 9..13: 0x2287 is 17 * 512
        // + 4 * 32 + 7.
        QTest::newRow("7 April 2017") << 0x2287 << "20170407";
        QTest::newRow("5 March 2019") << ((19 << 9) | (3 << 5) | 5) << "20190305";
        QTest::newRow("31 December 2031") << ((31 << 9) | (12 << 5) | 31) << "20311231";
        // 0xC000 sets bits 14 and 15, which must be masked off before the year is read.
        QTest::newRow("bits above the year are not the year") << (0xC000 | 0x2287) << "20170407";
        // Month 0 and day 0 are printed as they are; the word is not checked for being a real
        // date.
        QTest::newRow("zero word") << 0 << "20000000";
    }
    void firmwareDate() {
        QFETCH(int, word);
        QFETCH(QString, text);
        QCOMPARE(FirmwareDateText(static_cast<uint16_t>(word)), text);
    }

    void firmwareVersion_data() {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("build");
        QTest::addColumn<QString>("text");
        QTest::newRow("ordinary") << 3 << 2 << 17 << "3.2.17";
        // The build takes a full 16-bit word, so 65535 must not turn negative or be cut to a byte.
        QTest::newRow("no leading zeros, full build range") << 0 << 255 << 65535 << "0.255.65535";
    }
    void firmwareVersion() {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, build);
        QFETCH(QString, text);
        QCOMPARE(FirmwareVersionText(uint8_t(major), uint8_t(minor), uint16_t(build)), text);
    }

    void settingsValueByte_data() {
        QTest::addColumn<int>("speedCode");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("byte");
        // The speed code goes into the high four bits and the mode into the low ones: 2 * 16 + 1
        // is 0x21.
        QTest::newRow("19200, binary") << 2 << 1 << 0x21;
        QTest::newRow("115200, character") << 12 << 2 << 0xC2;
        QTest::newRow("9600, no output") << 1 << 0 << 0x10;
        QTest::newRow("nothing selected") << 0 << 0 << 0x00;
    }
    void settingsValueByte() {
        QFETCH(int, speedCode);
        QFETCH(int, mode);
        QFETCH(int, byte);
        QCOMPARE(int(SettingsValueByte(uint8_t(speedCode), mode)), byte);
    }

    void analogOutput_data() {
        QTest::addColumn<int>("vdd");
        QTest::addColumn<int>("vmin");
        QTest::addColumn<int>("vmax");
        QTest::addColumn<QByteArray>("packed");
        // Read low byte first, the 40 bits are vmax + vmin * 2^13 + vdd * 2^26: 4500 + 500 * 8192
        // + 5000 * 67108864 is 0x4E203E9194.
        QTest::newRow("factory values") << 5000 << 500 << 4500 << hex("94913E204E");
        QTest::newRow("zeros") << 0 << 0 << 0 << hex("0000000000");
        // Three fields of 13 bits fill 39 of the 40 bits, so the top bit of the last byte stays 0
        // and the byte is 7F.
        QTest::newRow("widest 13-bit fields") << 8191 << 8191 << 8191 << hex("FFFFFFFF7F");
        QTest::newRow("vmax alone in bits 0..12") << 0 << 0 << 4500 << hex("9411000000");
    }
    void analogOutput() {
        QFETCH(int, vdd);
        QFETCH(int, vmin);
        QFETCH(int, vmax);
        QFETCH(QByteArray, packed);
        const AnalogOutput value{uint16_t(vdd), uint16_t(vmin), uint16_t(vmax)};
        QCOMPARE(bytesOf(PackAnalogOutput(value)), packed);
        // The same row is also read back, so packing and unpacking must agree on the place of each
        // field.
        QCOMPARE(UnpackAnalogOutput(raw(packed)), value);
    }

    void analogOutputLimits_data() {
        QTest::addColumn<int>("vdd");
        QTest::addColumn<int>("vmax");
        QTest::addColumn<int>("vmin");
        QTest::addColumn<bool>("valid");
        // The columns run vdd, vmax, vmin, while the structure takes vdd, vmin, vmax; the check
        // below reorders them. Valid means vdd from 4500 to 5500 inclusive, vmax below vdd, and
        // vmax at least 1000 above vmin.
        QTest::newRow("initial values") << 5000 << 4500 << 500 << true;
        // vmax is lowered to 4400 here, since 4500 would equal vdd and fail for a reason other
        // than the limit under test.
        QTest::newRow("vdd 4500") << 4500 << 4400 << 500 << true;
        QTest::newRow("vdd 5500") << 5500 << 4500 << 500 << true;
        QTest::newRow("vdd 4499") << 4499 << 4400 << 500 << false;
        QTest::newRow("vdd 5501") << 5501 << 4500 << 500 << false;
        QTest::newRow("span exactly 1000") << 5000 << 1500 << 500 << true;
        QTest::newRow("span 999") << 5000 << 1499 << 500 << false;
        QTest::newRow("vmax equal to vdd") << 5000 << 5000 << 500 << false;
        QTest::newRow("vmin equal to vmax") << 5000 << 2000 << 2000 << false;
        // The span is 500 - 4500 = -4000. Taken as an unsigned 16-bit number it would be 61536 and
        // pass the 1000 limit.
        QTest::newRow("vmin above vmax") << 5000 << 500 << 4500 << false;
    }
    void analogOutputLimits() {
        QFETCH(int, vdd);
        QFETCH(int, vmax);
        QFETCH(int, vmin);
        QFETCH(bool, valid);
        QCOMPARE(AnalogOutputValid(AnalogOutput{uint16_t(vdd), uint16_t(vmin), uint16_t(vmax)}), valid);
    }

    void rowGroup_data() {
        QTest::addColumn<QList<int>>("rows"); // volume, value of four rows
        QTest::addColumn<QByteArray>("bytes");
        // Each row takes four bytes, volume then value, low byte first: 1500 is 0x05DC, stored as
        // DC 05, and 30 as 1E 00.
        QTest::newRow("1500 / 30 first")
            << QList<int>{1500, 30, 0, 0, 0, 0, 0, 0} << hex("DC051E00000000000000000000000000");
        // Rows of 0xFFFF pass through unchanged, with no special treatment in the codec. 60000 is
        // above 32767 and shows that the numbers are unsigned.
        QTest::newRow("four rows, empty marks") << QList<int>{1, 2, 0x0304, 0x0506, 0xFFFF, 0xFFFF, 60000, 7}
                                                << hex("0100020004030605FFFFFFFF60EA0700");
    }
    void rowGroup() {
        QFETCH(QList<int>, rows);
        QFETCH(QByteArray, bytes);
        TableRow table[kRowsPerGroup];
        for (int i = 0; i < kRowsPerGroup; ++i)
            table[i] = TableRow{uint16_t(rows[2 * i]), uint16_t(rows[2 * i + 1])};
        uint8_t encoded[kRowGroupBytes];
        EncodeRowGroup(table, encoded);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(encoded), kRowGroupBytes), bytes);
        TableRow decoded[kRowsPerGroup];
        DecodeRowGroup(raw(bytes), decoded);
        // Both directions are compared with the table, not with each other, so a matching mistake
        // in encoder and decoder cannot hide.
        for (int i = 0; i < kRowsPerGroup; ++i) {
            QCOMPARE(int(decoded[i].Volume), rows[2 * i]);
            QCOMPARE(int(decoded[i].Value), rows[2 * i + 1]);
        }
    }

    void logRecord() {
        const QByteArray bytes = hex("130305"
                                     "0E0207"
                                     "1F2E3D4C"
                                     "0D"
                                     "94913E204E");
        // The fields lie in reading order: six bytes of date and time, the PC id with its high
        // byte first, the type at index 10, then five value bytes that are kept raw.
        const LogRecord record = DecodeLogRecord(raw(bytes));
        QCOMPARE(int(record.year), 19);
        QCOMPARE(int(record.month), 3);
        QCOMPARE(int(record.day), 5);
        QCOMPARE(int(record.hour), 14);
        QCOMPARE(int(record.minute), 2);
        QCOMPARE(int(record.second), 7);
        QCOMPARE(record.pcId, 0x1F2E3D4Cu);
        QCOMPARE(int(record.type), 13);
        QCOMPARE(bytesOf(record.values), hex("94913E204E"));
        QVERIFY(!record.damaged());
    }

    void damagedRecordWhateverElse_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("erased") << QByteArray(16, char(0xFF));
        // Only the day byte is 0xFF here; it alone is enough to make the record damaged, whatever
        // the other bytes hold.
        QTest::newRow("valid-looking rest") << hex("1303FF0E02071F2E3D4C0194913E204E");
    }
    void damagedRecordWhateverElse() {
        QFETCH(QByteArray, bytes);
        QVERIFY(DecodeLogRecord(raw(bytes)).damaged());
    }

    void logSummary() {
        // Two byte orders meet in one reply: the counters come high byte first (0025 is 37, 012C
        // is 300), the 24-bit operating time low byte first (39 30 00 is 0x003039, 12345).
        const LogSummary summary = DecodeLogSummary(raw(hex("0025012C393000")));
        QCOMPARE(int(summary.powerOnCount), 37);
        QCOMPARE(int(summary.changeCount), 300);
        QCOMPARE(summary.workTime, 12345u);
        QCOMPARE(DecodeLogSummary(raw(hex("00000000FFFFFF"))).workTime, 0xFFFFFFu);
    }

    void logWindow_data() {
        QTest::addColumn<int>("changeCount");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        // From 255 changes on, the window starts at the count minus 255, modulo 256, and covers at
        // most 256 records: 300 starts at 45, while 511 gives 256 and so wraps to 0.
        QTest::newRow("empty") << 0 << 0 << 0;
        QTest::newRow("ten") << 10 << 0 << 10;
        QTest::newRow("255 still from 0") << 255 << 0 << 255;
        QTest::newRow("256 from 1") << 256 << 1 << 256;
        QTest::newRow("300 from 45") << 300 << 45 << 256;
        QTest::newRow("511 wraps the start to 0") << 511 << 0 << 256;
    }
    void logWindow() {
        QFETCH(int, changeCount);
        QFETCH(int, first);
        QFETCH(int, count);
        const LogWindow window = ChangeLogWindow(uint16_t(changeCount));
        QCOMPARE(int(window.first), first);
        QCOMPARE(window.count, count);
    }

    void pcIdFromMachineId_data() {
        QTest::addColumn<QByteArray>("text");
        // A 64-bit column, because an id such as 0xDEADBEEF does not fit a signed int.
        QTest::addColumn<qlonglong>("id");
        QTest::newRow("first eight hex digits")
            << QByteArray("4c4c4544004d3510804cb4c04f503332\n") << 0x4c4c4544LL;
        QTest::newRow("upper case, no newline") << QByteArray("DEADBEEF00") << 0xDEADBEEFLL;
        QTest::newRow("blanks around") << QByteArray("  0000002a \n") << 0x2aLL;
        // Empty input gives 0 and not a hash; the same goes for a line with nothing on it.
        QTest::newRow("empty") << QByteArray() << 0LL;
        QTest::newRow("only a newline") << QByteArray("\n") << 0LL;
        // Only the first line counts: the value is the 32-bit FNV-1a hash of the single letter a,
        // without the newline or the text after it.
        QTest::newRow("not hex: FNV-1a of the line") << QByteArray("a\nrest") << 0xE40C292CLL;
    }
    void pcIdFromMachineId() {
        QFETCH(QByteArray, text);
        QFETCH(qlonglong, id);
        QCOMPARE(qlonglong(PcIdFromMachineId(text)), id);
    }

    void levelPercent_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("percent");
        // The scale runs from 30 to 4095, a span of 4065. For 2063 that is 2033 * 100 / 4065, just
        // over 50; readings outside the scale are held at 0 and 100.
        QTest::newRow("empty") << 30 << 0;
        QTest::newRow("full") << 4095 << 100;
        QTest::newRow("below empty") << 20 << 0;
        QTest::newRow("above full") << 5000 << 100;
        QTest::newRow("half") << 2063 << 50;
    }
    void levelPercent() {
        QFETCH(int, n);
        QFETCH(int, percent);
        QCOMPARE(LevelPercent(uint16_t(n)), percent);
    }
};

QTEST_GUILESS_MAIN(CodecsTest)
#include "tst_codecs.moc"
