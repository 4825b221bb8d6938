// The BIFF8 record writer and the record stream of the exported tare workbook.

#include "tare/Biff8Writer.h"
#include "tare/TareWorkbook.h"
#include "tests/support/TareTables.h"

#include <QTest>
#include <QtEndian>

#include <cstring>

using namespace orsa;
using orsa::testing::tableOf;
using namespace orsa::biff8;

namespace {

// Checks the bytes of the BIFF8 writer in two ways: small pieces against literal hex, and longer
// output by cutting it into records and reading little-endian fields at fixed offsets. recordsOf
// does the cutting, ofType picks the records of one kind, and u16At and u32At read their fields.
// The workbook tests also follow positions stored in one record to the place they point at, which
// is why a record keeps the offset of its header in the stream. The body leaves out the four
// header bytes.
struct Record {
    uint16_t type = 0;
    qsizetype offset = 0;
    QByteArray body;
};

// Each record is a two-byte type, a two-byte body length and the body, so a length of 10 puts the
// next header 14 bytes on. The walk stops when fewer than four bytes remain, and mid() shortens a
// body that would run past the end.
QList<Record> recordsOf(const QByteArray &stream) {
    QList<Record> records;
    qsizetype at = 0;
    while (at + 4 <= stream.size()) {
        const auto *p = reinterpret_cast<const uchar *>(stream.constData() + at);
        const uint16_t type = qFromLittleEndian<uint16_t>(p);
        const uint16_t length = qFromLittleEndian<uint16_t>(p + 2);
        records.append(Record{type, at, stream.mid(at + 4, length)});
        at += 4 + length;
    }
    return records;
}

// Does no bounds check: the caller must know that two bytes exist at the offset. qFromLittleEndian
// accepts unaligned addresses, which matters because fields can start anywhere.
uint16_t u16At(const QByteArray &data, qsizetype offset) {
    return qFromLittleEndian<uint16_t>(reinterpret_cast<const uchar *>(data.constData() + offset));
}

uint32_t u32At(const QByteArray &data, qsizetype offset) {
    return qFromLittleEndian<uint32_t>(reinterpret_cast<const uchar *>(data.constData() + offset));
}

QByteArray hex(const char *text) {
    return QByteArray::fromHex(text);
}

// Keeps the stream order, on which the checks of cell values and formats by position depend.
QList<Record> ofType(const QList<Record> &records, uint16_t type) {
    QList<Record> result;
    for (const Record &record : records)
        if (record.type == type)
            result.append(record);
    return result;
}

// Record types as numbers. In the stream the low byte comes first, so 0x027E shows up as 7e02 in
// the expected hex below.
constexpr uint16_t kBof = 0x0809;
constexpr uint16_t kEof = 0x000A;
constexpr uint16_t kBoundSheet = 0x0085;
constexpr uint16_t kRk = 0x027E;
constexpr uint16_t kNumber = 0x0203;
constexpr uint16_t kXf = 0x00E0;
constexpr uint16_t kPalette = 0x0092;
constexpr uint16_t kSst = 0x00FC;
constexpr uint16_t kExtSst = 0x00FF;
constexpr uint16_t kColInfo = 0x007D;
constexpr uint16_t kDimensions = 0x0200;

} // namespace

class Biff8Test : public QObject {
    Q_OBJECT

private slots:
    void strings_data() {
        QTest::addColumn<bool>("shortForm");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // The short form starts with a one-byte character count, the long form with a two-byte
        // one. The flag byte 01 then says that characters take two bytes each, and here even Latin
        // text is written that way: 05, 01, then 4100 for A.
        QTest::newRow("short Latin") << true << "Arial" << hex("050141007200690061006c00");
        QTest::newRow("short Cyrillic") << true << "Ж" << hex("01011604");
        QTest::newRow("long number sign") << false << "№" << hex("0100011621");
        // An empty string still has its flag byte after the zero count.
        QTest::newRow("long empty") << false << "" << hex("000001");
    }

    void strings() {
        QFETCH(bool, shortForm);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        Body body;
        if (shortForm)
            body.shortString(text);
        else
            body.longString(text);
        QCOMPARE(body.data().toHex(), bytes.toHex());
    }

    void numberCells_data() {
        QTest::addColumn<uint32_t>("value");
        QTest::addColumn<QByteArray>("record");
        // RK: row 2, column 1, XF 16, value << 2 | integer flag.
        QTest::newRow("30 as RK") << 30u
                                  << hex("7e020a00020001001000"
                                         "7a000000");
        // 65535 << 2 | 2 is 262142, or 0x0003FFFE, stored as feff0300.
        QTest::newRow("65535 as RK") << 65535u
                                     << hex("7e020a00020001001000"
                                            "feff0300");
        // An RK integer has 30 signed bits and ends at 2^29 - 1, so 2^29 is the first value that
        // needs a NUMBER record with an eight-byte double. The body grows from 10 to 14 bytes.
        QTest::newRow("2^29 as NUMBER") << (1u << 29)
                                        << hex("03020e00020001001000"
                                               "000000000000c041");
    }

    void numberCells() {
        QFETCH(uint32_t, value);
        QFETCH(QByteArray, record);
        RecordStream out;
        writeNumber(out, 2, 1, 16, value);
        QCOMPARE(out.data().toHex(), record.toHex());
    }

    void floatCell() {
        RecordStream out;
        writeFloat(out, 0, 0, 15, 12.5);
        const QList<Record> records = recordsOf(out.data());
        QCOMPARE(records.size(), 1);
        double value = 0;
        // The double follows row, column and XF, two bytes each. Copying it avoids reading a
        // double from an unaligned address. 12.5 has an exact binary form, so it must come back
        // equal.
        std::memcpy(&value, records[0].body.constData() + 6, sizeof value);
        QCOMPARE(value, 12.5);
    }

    void cellFormatBits() {
        CellFormat format;
        format.font = 5;
        format.horizontal = HAlign::Center;
        format.vertical = VAlign::Center;
        format.borders = Borders{Line::Medium, Line::Thin, Line::Medium, Line::Double};
        format.solidFill = 22;
        RecordStream out;
        writeCellXf(out, format);
        const QList<Record> records = recordsOf(out.data());
        QCOMPARE(records.size(), 1);
        const QByteArray xf = records[0].body;
        QCOMPARE(xf.size(), 20);
        QCOMPARE(u16At(xf, 0), uint16_t(5));      // font
        QCOMPARE(u16At(xf, 4), uint16_t(0x0001)); // cell XF, locked, parent 0
        QCOMPARE(uint8_t(xf[6]), uint8_t(0x12));  // centred both ways
        QCOMPARE(uint8_t(xf[9]), uint8_t(0x78));  // font, alignment, border, pattern own
        // Line styles take four bits each in the order left, right, top, bottom: medium 2, thin 1,
        // medium 2, double 6. The left and right colours, both index 8, follow at bits 16 and 23.
        QCOMPARE(u32At(xf, 10), uint32_t(2 | 1 << 4 | 2 << 8 | 6 << 12 | 8 << 16 | 8 << 23));
        QCOMPARE(u32At(xf, 14), uint32_t(8 | 8 << 7 | 1 << 26)); // top, bottom colours; solid
        // The fill colour 22 sits in the low seven bits and the background index 65 in the next
        // seven: 22 + 65 * 128 = 8342.
        QCOMPARE(u16At(xf, 18), uint16_t(22 | 65 << 7));
    }

    void columnWidths_data() {
        QTest::addColumn<double>("millimetres");
        QTest::addColumn<int>("units");
        // 96 pixels per inch, 7 pixels per digit of Arial 10.
        QTest::newRow("10 mm") << 10.0 << 1382;
        // Units are 1/256 of a digit width: 22 / 25.4 * 96 is 83.15 pixels, divided by 7 and times
        // 256 gives 3040.9, so the result is rounded, not cut.
        QTest::newRow("22 mm") << 22.0 << 3041;
        QTest::newRow("24 mm") << 24.0 << 3317;
        QTest::newRow("zero") << 0.0 << 0;
    }

    void columnWidths() {
        QFETCH(double, millimetres);
        QFETCH(int, units);
        QCOMPARE(int(columnWidthFromMm(millimetres)), units);
    }

    void sheetNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("kept") << "Тарировочная таблица"
                              << "Тарировочная таблица";
        // Each forbidden character becomes one underscore, so the length stays the same; the last
        // four stand for ]?*\.
        QTest::newRow("forbidden characters") << "a/b:c[1]?*\\"
                                              << "a_b_c_1____";
        // Excel allows at most 31 characters in a sheet name.
        QTest::newRow("too long") << QString(40, u'x') << QString(31, u'x');
        QTest::newRow("empty") << ""
                               << "Sheet1";
    }

    void sheetNames() {
        QFETCH(QString, name);
        QFETCH(QString, sheet);
        QCOMPARE(sanitizedSheetName(name), sheet);
    }

    void workbookStructure() {
        const TareTable table = tableOf({"0:30", "100:40", "65535:", "x:5"});
        const QByteArray stream = tareWorkbookStream(table);
        const QList<Record> records = recordsOf(stream);
        qsizetype walked = 0;
        // One to three stray bytes after the last record would leave this sum short of the stream
        // size.
        for (const Record &record : records)
            walked += 4 + record.body.size();
        QCOMPARE(walked, stream.size());

        QCOMPARE(records.first().type, kBof);
        QCOMPARE(u16At(records.first().body, 2), uint16_t(0x0005));
        QCOMPARE(records.last().type, kEof);
        QCOMPARE(ofType(records, kBof).size(), 2);
        QCOMPARE(ofType(records, kEof).size(), 2);

        const QList<Record> sheets = ofType(records, kBoundSheet);
        QCOMPARE(sheets.size(), 1);
        // The sheet record stores the absolute stream position of the sheet's BOF. The substream
        // type is 6 bytes further on, after the header and a version field: 0x0010 for a
        // worksheet, 0x0005 for the workbook globals.
        const uint32_t sheetBof = u32At(sheets[0].body, 0);
        QCOMPARE(u16At(stream, sheetBof), kBof);
        QCOMPARE(u16At(stream, sheetBof + 6), uint16_t(0x0010));
        const QByteArray name = sheets[0].body.mid(6);
        QCOMPARE(int(uchar(name[0])), QStringLiteral("Тарировочная таблица").size());

        // Header fill: palette index 22 is RGB(217,217,217).
        const QList<Record> palettes = ofType(records, kPalette);
        QCOMPARE(palettes.size(), 1);
        // The palette body has a two-byte count and then four bytes per colour, beginning with
        // index 8. Index 22 is therefore at 2 + 14 * 4 = 58.
        QCOMPARE(palettes[0].body.mid(2 + (22 - 8) * 4, 3).toHex(), QByteArray("d9d9d9"));

        QCOMPARE(ofType(records, kXf).size(), 16 + 9);
        QCOMPARE(ofType(records, kColInfo).size(), 3);
        const QList<Record> dimensions = ofType(records, kDimensions);
        QCOMPARE(dimensions.size(), 1);
        // DIMENSIONS holds the last row and column plus one: a heading and four table rows give 5,
        // three columns give 3.
        QCOMPARE(u32At(dimensions[0].body, 4), uint32_t(5));
        QCOMPARE(u16At(dimensions[0].body, 10), uint16_t(3));

        const QList<Record> sst = ofType(records, kSst);
        QCOMPARE(sst.size(), 1);
        QCOMPARE(u32At(sst[0].body, 4), uint32_t(3));
        const QList<Record> extSst = ofType(records, kExtSst);
        QCOMPARE(extSst.size(), 1);
        // The index points at the first string itself, 12 bytes past the start of the SST record:
        // four of header and eight for the two counts.
        QCOMPARE(u32At(extSst[0].body, 2), uint32_t(sst[0].offset + 12));
        QCOMPARE(ofType(records, kNumber).size(), 0);

        // Numbers: row number, volume, value; empty and non-numeric as 0. (A number above 65535 never
        // gets here: the file functions refuse such a table.)
        QList<uint32_t> values;
        // The shift drops the two RK flag bits and leaves the integer.
        for (const Record &rk : ofType(records, kRk))
            values.append(u32At(rk.body, 6) >> 2);
        QCOMPARE(values, (QList<uint32_t>{1, 0, 30, 2, 100, 40, 3, 65535, 0, 4, 0, 5}));
    }

    void lastRowHasItsOwnFormat() {
        const QList<Record> records = recordsOf(tareWorkbookStream(tableOf({"0:30", "100:40"})));
        QList<uint16_t> xfs;
        for (const Record &rk : ofType(records, kRk))
            xfs.append(u16At(rk.body, 4));
        // Three cells per row, row by row: 0 to 2 belong to the first row and 3 to 5 to the last.
        // The size check also guards the indexing below.
        QCOMPARE(xfs.size(), 6);
        for (int column = 0; column < 3; ++column) {
            QVERIFY(xfs[column] != xfs[3 + column]);
            QVERIFY(xfs[column] > kDefaultCellXf);
        }
    }
};

// No application object is created, as the tests only compare bytes and values.
QTEST_APPLESS_MAIN(Biff8Test)
#include "tst_tare_biff8.moc"
