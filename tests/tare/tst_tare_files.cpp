// Tare table files: export to .xls as other readers see it (FreeXL, gnumeric), import from .xls,
// .xlsx, .ods and text, the import rules, and clear failures for files that cannot be used.

#include "SheetFixture.h"
#include "mainwindow/tare/TareCsv.h"
#include "mainwindow/tare/TareFile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <freexl.h>

using namespace orsa;

Q_DECLARE_METATYPE(orsa::TareTable)

namespace {

TareTable tableOf(const QStringList &items) {
    QList<TareRow> rows;
    for (const QString &item : items) {
        const QStringList parts = item.split(u':');
        rows.append(TareRow{parts.value(0), parts.value(1)});
    }
    return TareTable::fromRows(rows);
}

QStringList itemsOf(const TareTable &table) {
    QStringList items;
    for (const TareRow &row : table.rows())
        items << row.volume + u':' + row.value;
    return items;
}

TareTable risingTable(int rows) {
    QStringList items;
    for (int i = 0; i < rows; ++i)
        items << QStringLiteral("%1:%2").arg(i * 10).arg(100 + i);
    return tableOf(items);
}

// A worksheet with the export's header and one row per item "volume:value" (numbers).
FixtureSheet numberSheet(int rows) {
    FixtureSheet sheet{{QStringLiteral("№"), QStringLiteral("V"), QStringLiteral("X")}};
    for (int i = 1; i <= rows; ++i)
        sheet.append({i, 1000 + i, 30 + i});
    return sheet;
}

QStringList expectedRising(int rows) {
    QStringList items;
    for (int i = 1; i <= rows; ++i)
        items << QStringLiteral("%1:%2").arg(1000 + i).arg(30 + i);
    return items;
}

// Style of a cell as gnumeric's own file describes it.
struct GnmStyle {
    QString hAlign, vAlign, back, font;
    int fontSize = 0;
    bool bold = false;
    QHash<QString, int> borders; // Top, Bottom, Left, Right -> line style
};

struct GnmRegion {
    int startCol, startRow, endCol, endRow;
    GnmStyle style;
};

struct GnmSheet {
    QString name;
    QList<GnmRegion> regions;
    QHash<int, double> columnWidths; // points
};

GnmSheet parseGnumeric(const QByteArray &xml) {
    GnmSheet sheet;
    QXmlStreamReader reader(xml);
    GnmRegion *region = nullptr;
    QString element;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const auto a = reader.attributes();
        const QStringView name = reader.name();
        if (name == u"Name" && sheet.name.isEmpty() && element == u"Sheet") {
            sheet.name = reader.readElementText();
        } else if (name == u"Sheet") {
            element = QStringLiteral("Sheet");
        } else if (name == u"StyleRegion") {
            sheet.regions.append(GnmRegion{a.value("startCol").toInt(),
                                           a.value("startRow").toInt(),
                                           a.value("endCol").toInt(),
                                           a.value("endRow").toInt(),
                                           {}});
            region = &sheet.regions.last();
        } else if (name == u"Style" && region) {
            region->style.hAlign = a.value("HAlign").toString();
            region->style.vAlign = a.value("VAlign").toString();
            region->style.back = a.value("Shade").toInt() ? a.value("Back").toString() : QString();
        } else if (name == u"Font" && region) {
            region->style.fontSize = qRound(a.value("Unit").toDouble());
            region->style.bold = a.value("Bold").toInt() != 0;
            region->style.font = reader.readElementText();
        } else if (region && (name == u"Top" || name == u"Bottom" || name == u"Left" || name == u"Right")) {
            region->style.borders.insert(name.toString(), a.value("Style").toInt());
        } else if (name == u"ColInfo") {
            sheet.columnWidths.insert(a.value("No").toInt(), a.value("Unit").toDouble());
        }
    }
    return sheet;
}

const GnmStyle *styleAt(const GnmSheet &sheet, int col, int row) {
    for (const GnmRegion &r : sheet.regions)
        if (col >= r.startCol && col <= r.endCol && row >= r.startRow && row <= r.endRow)
            return &r.style;
    return nullptr;
}

// The line drawn on one side of a cell: gnumeric keeps a shared line on either of the two cells.
int lineAt(const GnmSheet &sheet, int col, int row, const QString &side) {
    static const QHash<QString, QString> opposite{
        {"Top", "Bottom"}, {"Bottom", "Top"}, {"Left", "Right"}, {"Right", "Left"}};
    const GnmStyle *own = styleAt(sheet, col, row);
    if (own && own->borders.value(side) != 0)
        return own->borders.value(side);
    const int dc = side == u"Left" ? -1 : side == u"Right" ? 1 : 0;
    const int dr = side == u"Top" ? -1 : side == u"Bottom" ? 1 : 0;
    if (col + dc < 0 || row + dr < 0)
        return 0;
    const GnmStyle *neighbour = styleAt(sheet, col + dc, row + dr);
    return neighbour ? neighbour->borders.value(opposite.value(side)) : 0;
}

constexpr int kThin = 1, kMedium = 2, kDouble = 6;

QByteArray testData(const QString &name) {
    QFile file(QStringLiteral(ORSA_TARE_TEST_DATA "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The workbook with the length field of its first XF record (type 0x00E0, 20 bytes) replaced.
QByteArray withFirstXfLength(QByteArray workbook, uint16_t length) {
    const qsizetype at = workbook.indexOf(QByteArray("\xE0\x00\x14\x00", 4), 512);
    if (at < 0)
        return {};
    workbook[at + 2] = static_cast<char>(length & 0xFF);
    workbook[at + 3] = static_cast<char>(length >> 8);
    return workbook;
}

} // namespace

class TareFilesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    QString exportTable(const QString &name, const TareTable &table) {
        QString error;
        const QString file = path(name);
        if (!writeTareFile(file, table, &error))
            qWarning() << error;
        return file;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Set to look at the files a failing case wrote.
        m_dir.setAutoRemove(qEnvironmentVariableIsEmpty("ORSA_KEEP_TEST_FILES"));
        if (!m_dir.autoRemove())
            qInfo() << "test files kept in" << m_dir.path();
    }

    void roundTrip_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TareTable>("table");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("xls two rows")
            << "two.xls" << tableOf({"0:30", "1000:3000"}) << QStringList{"0:30", "1000:3000"};
        QTest::newRow("xls one row") << "one.xls" << TareTable() << QStringList{"0:30"};
        QTest::newRow("xls 128 rows") << "full.xls" << risingTable(128) << itemsOf(risingTable(128));
        QTest::newRow("xls narrows 70000, empty and text to 0")
            << "narrow.xls" << tableOf({"70000:5", ":abc"}) << QStringList{"4464:5", "0:0"};
        QTest::newRow("upper-case extension")
            << "UPPER.XLS" << tableOf({"1:2", "3:4"}) << QStringList{"1:2", "3:4"};
        QTest::newRow("csv two rows")
            << "two.csv" << tableOf({"0:30", "1000:3000"}) << QStringList{"0:30", "1000:3000"};
        QTest::newRow("csv 128 rows") << "full.csv" << risingTable(128) << itemsOf(risingTable(128));
        QTest::newRow("csv keeps texts as they are")
            << "texts.csv" << tableOf({"70000:1;2", "x\"y:5"}) << QStringList{"70000:1;2", "x\"y:5"};
        QTest::newRow("txt") << "table.txt" << tableOf({"5:6"}) << QStringList{"5:6"};
    }

    void roundTrip() {
        QFETCH(QString, name);
        QFETCH(TareTable, table);
        QFETCH(QStringList, expected);
        QString error;
        QVERIFY2(writeTareFile(path(name), table, &error), qPrintable(error));
        QVERIFY(error.isEmpty());
        const TareFileResult result = readTareFile(path(name));
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(itemsOf(result.table), expected);
        QCOMPARE(result.rowsRead, int(expected.size()));
    }

    void writingReplacesAnExistingFile() {
        const QString file = exportTable(QStringLiteral("again.xls"), risingTable(50));
        QVERIFY(writeTareFile(file, tableOf({"7:8", "9:10"}), nullptr));
        QCOMPARE(itemsOf(readTareFile(file).table), (QStringList{"7:8", "9:10"}));
    }

    // FreeXL sees every cell of the export: texts in row 1, integers below, one named sheet.
    void exportReadByFreeXl() {
        const QString file = exportTable(QStringLiteral("freexl.xls"), tableOf({"0:30", "100:40", "70000:"}));
        const void *handle = nullptr;
        QCOMPARE(freexl_open(QFile::encodeName(file).constData(), &handle), FREEXL_OK);
        unsigned int sheets = 0;
        QCOMPARE(freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets), FREEXL_OK);
        QCOMPARE(sheets, 1u);
        const char *sheetName = nullptr;
        QCOMPARE(freexl_get_worksheet_name(handle, 0, &sheetName), FREEXL_OK);
        QCOMPARE(QString::fromUtf8(sheetName), QStringLiteral("Тарировочная таблица"));
        QCOMPARE(freexl_select_active_worksheet(handle, 0), FREEXL_OK);
        unsigned int rows = 0;
        unsigned short columns = 0;
        QCOMPARE(freexl_worksheet_dimensions(handle, &rows, &columns), FREEXL_OK);
        QCOMPARE(rows, 4u);
        QCOMPARE(int(columns), 3);

        const QStringList header{QStringLiteral("№"), QStringLiteral("Объём, л"),
                                 QStringLiteral("Знач. ДУТ")};
        FreeXL_CellValue cell;
        for (unsigned short c = 0; c < 3; ++c) {
            QCOMPARE(freexl_get_cell_value(handle, 0, c, &cell), FREEXL_OK);
            QCOMPARE(int(cell.type), FREEXL_CELL_SST_TEXT);
            QCOMPARE(QString::fromUtf8(cell.value.text_value), header[c]);
        }
        const int numbers[3][3] = {{1, 0, 30}, {2, 100, 40}, {3, 4464, 0}};
        for (unsigned int r = 1; r <= 3; ++r) {
            for (unsigned short c = 0; c < 3; ++c) {
                QCOMPARE(freexl_get_cell_value(handle, r, c, &cell), FREEXL_OK);
                QCOMPARE(int(cell.type), FREEXL_CELL_INT);
                QCOMPARE(cell.value.int_value, numbers[r - 1][c]);
            }
        }
        freexl_close(handle);
    }

    void exportAsGnumericShowsIt() {
        if (!toolAvailable(QStringLiteral("ssconvert")))
            QSKIP("ssconvert (gnumeric) is not installed");
        const QString file =
            exportTable(QStringLiteral("shown.xls"), tableOf({"0:30", "1500:", "70000:4095"}));
        QVERIFY(ssconvert(file, path(QStringLiteral("shown.csv"))));
        QFile csv(path(QStringLiteral("shown.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(csv.readAll());
        QCOMPARE(text, QStringLiteral("№,\"Объём, л\",\"Знач. ДУТ\"\n1,0,30\n2,1500,0\n3,4464,4095\n"));
    }

    void exportFormatAsGnumericSeesIt() {
        if (!toolAvailable(QStringLiteral("ssconvert")) || !toolAvailable(QStringLiteral("gzip")))
            QSKIP("ssconvert (gnumeric) or gzip is not installed");
        const int rows = 4;
        const QString file = exportTable(QStringLiteral("format.xls"), risingTable(rows));
        const QString gnumeric = path(QStringLiteral("format.gnumeric"));
        QVERIFY(ssconvert(file, gnumeric));
        QByteArray xml;
        QVERIFY(runTool(QStringLiteral("gzip"), {QStringLiteral("-dc"), gnumeric}, &xml));
        const GnmSheet sheet = parseGnumeric(xml);

        QCOMPARE(sheet.name, QStringLiteral("Тарировочная таблица"));
        const double widthsPt[3] = {10 * 72 / 25.4, 22 * 72 / 25.4, 24 * 72 / 25.4};
        for (int c = 0; c < 3; ++c)
            QVERIFY2(qAbs(sheet.columnWidths.value(c) - widthsPt[c]) < 1.0,
                     qPrintable(QString::number(sheet.columnWidths.value(c))));

        for (int row = 0; row <= rows; ++row) {
            for (int col = 0; col < 3; ++col) {
                const GnmStyle *style = styleAt(sheet, col, row);
                QVERIFY(style);
                QCOMPARE(style->font, QStringLiteral("Arial"));
                QCOMPARE(style->fontSize, 10);
                QVERIFY(!style->bold);
                QCOMPARE(style->hAlign, QStringLiteral("GNM_HALIGN_CENTER"));
                QCOMPARE(style->vAlign, QStringLiteral("GNM_VALIGN_CENTER"));
                QCOMPARE(style->back, row == 0 ? QStringLiteral("D9D9:D9D9:D9D9") : QString());

                const int expectedTop = row == 0 ? kMedium : row == 1 ? kDouble : kThin;
                QCOMPARE(lineAt(sheet, col, row, QStringLiteral("Top")), expectedTop);
                if (row == rows)
                    QCOMPARE(lineAt(sheet, col, row, QStringLiteral("Bottom")), kMedium);
                QCOMPARE(lineAt(sheet, col, row, QStringLiteral("Left")), col == 0 ? kMedium : kThin);
                QCOMPARE(lineAt(sheet, col, row, QStringLiteral("Right")), col == 2 ? kMedium : kThin);
            }
        }
    }

    void importRules_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QList<FixtureSheet>>("sheets");
        QTest::addColumn<QStringList>("expected");

        FixtureSheet longSheet = numberSheet(199); // data down to spreadsheet row 200
        FixtureSheet gap = numberSheet(6);
        gap[4][2] = QVariant(); // C5 empty
        FixtureSheet blankText = numberSheet(3);
        blankText[2][1] = QStringLiteral("  ");
        const FixtureSheet shown{
            {"№", "V", "X"}, {1, 1500.0, 12.5}, {QVariant(), 1700, 0.25}, {3, 1e20, 65535}};
        const FixtureSheet texts{{"№", "V", "X"},
                                 {1, QStringLiteral("  1600\t"), QStringLiteral("abc")},
                                 {2, QStringLiteral("\n1700"), QStringLiteral("x y")}};
        const FixtureSheet second{{"a", "b", "c"}, {1, 9, 9}};

        const struct {
            const char *name;
            QList<FixtureSheet> sheets;
            QStringList expected;
        } cases[] = {
            {"header and column A ignored", {numberSheet(2)}, expectedRising(2)},
            {"data down to row 200 gives 128 rows", {longSheet}, expectedRising(128)},
            {"empty C5 stops after row 4", {gap}, expectedRising(3)},
            {"blank text stops", {blankText}, expectedRising(1)},
            {"empty B2 gives no rows", {FixtureSheet{{"a", "b", "c"}}}, {}},
            {"numbers as the sheet shows them", {shown}, {"1500:12.5", "1700:0.25", "1e+20:65535"}},
            {"first worksheet only", {numberSheet(2), second}, expectedRising(2)},
        };
        for (const char *format : {"xls", "xlsx", "ods"})
            for (const auto &c : cases)
                QTest::addRow("%s: %s", format, c.name)
                    << QString::fromLatin1(format) << c.sheets << c.expected;
        // Texts in the data columns: ssconvert writes them into .xlsx as inline strings, which
        // liborcus 0.17 does not read, so that format has no case of its own here.
        for (const char *format : {"xls", "ods"})
            QTest::addRow("%s: texts trimmed", format)
                << QString::fromLatin1(format) << QList<FixtureSheet>{texts}
                << QStringList{"1600:abc", "1700:x y"};
    }

    void importRules() {
        QFETCH(QString, format);
        QFETCH(QList<FixtureSheet>, sheets);
        QFETCH(QStringList, expected);
        const QString xls =
            path(QStringLiteral("rules-%1.xls").arg(QTest::currentDataTag()).replace(u':', u'_'));
        QVERIFY(writeFixtureXls(xls, sheets));
        QString file = xls;
        if (format != u"xls") {
            if (!toolAvailable(QStringLiteral("ssconvert")))
                QSKIP("ssconvert (gnumeric) is not installed");
            file = xls.chopped(3) + format;
            QVERIFY(ssconvert(xls, file));
        }
        const TareFileResult result = readTareFile(file);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.rowsRead, int(expected.size()));
        QCOMPARE(itemsOf(result.table), expected.isEmpty() ? QStringList{":"} : expected);
    }

    void csvText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("semicolons") << "10;20\r\n30;40\r\n" << QStringList{"10:20", "30:40"};
        QTest::newRow("commas") << "10,20\n30,40" << QStringList{"10:20", "30:40"};
        QTest::newRow("tabs") << "10\t20\n30\t40\n" << QStringList{"10:20", "30:40"};
        QTest::newRow("header skipped") << "Объём, л;Знач. ДУТ\n10;20\n" << QStringList{"10:20"};
        QTest::newRow("English header skipped") << "volume,value\n10,20\n" << QStringList{"10:20"};
        QTest::newRow("number-like first line kept") << "1500.5;30\n1600;31\n"
                                                     << QStringList{"1500.5:30", "1600:31"};
        QTest::newRow("byte order mark") << "\uFEFF10;20\n" << QStringList{"10:20"};
        QTest::newRow("blanks trimmed") << "  10 ; 20 \n" << QStringList{"10:20"};
        QTest::newRow("quoted fields") << "\"10\";\"2\"\"0\"\n" << QStringList{"10:2\"0"};
        QTest::newRow("extra columns ignored") << "10;20;comment\n" << QStringList{"10:20"};
        QTest::newRow("empty line stops") << "10;20\n\n30;40\n" << QStringList{"10:20"};
        QTest::newRow("missing value stops") << "10;20\n30\n50;60\n" << QStringList{"10:20"};
        QTest::newRow("only a header") << "a;b\n" << QStringList{};
        QTest::newRow("empty text") << "" << QStringList{};
    }

    void csvText() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        const TareFileResult result = tableFromCsvText(text);
        QVERIFY(result.ok);
        QCOMPARE(result.rowsRead, int(expected.size()));
        QCOMPARE(itemsOf(result.table), expected.isEmpty() ? QStringList{":"} : expected);
    }

    void csvOfAtMost128Rows() {
        QString text;
        for (int i = 0; i < 300; ++i)
            text += QStringLiteral("%1;%2\n").arg(i).arg(i + 1);
        QCOMPARE(tableFromCsvText(text).rowsRead, kTareMaxRows);
    }

    void csvIsWrittenWithCrLf() {
        QCOMPARE(tareCsvText(tableOf({"0:30", "1500:"})), QStringLiteral("0;30\r\n1500;\r\n"));
    }

    void eightBitCsvStillGivesItsNumbers() {
        QFile file(path(QStringLiteral("cp1251.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\xce\xe1\xfa\xb8\xec;\xc7\xed\xe0\xf7\r\n10;20\r\n"); // "Объём;Знач" in Windows-1251
        file.close();
        const TareFileResult result = readTareFile(file.fileName());
        QVERIFY(result.ok);
        QCOMPARE(itemsOf(result.table), QStringList{"10:20"});
    }

    void readErrors_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // "<dir>" makes a folder, "<none>" nothing
        QByteArray exported;
        {
            const QString file = exportTable(QStringLiteral("source.xls"), risingTable(40));
            QFile source(file);
            if (source.open(QIODevice::ReadOnly))
                exported = source.readAll();
        }
        QTest::newRow("missing file") << "missing.xls" << QByteArray("<none>");
        QTest::newRow("missing csv") << "missing.csv" << QByteArray("<none>");
        QTest::newRow("folder") << "folder.xls" << QByteArray("<dir>");
        QTest::newRow("text named xls") << "text.xls" << QByteArray("volume;value\n1;2\n");
        QTest::newRow("empty xls") << "empty.xls" << QByteArray();
        QTest::newRow("truncated xls") << "truncated.xls" << exported.left(700);
        // FreeXL overran a stack buffer on this workbook (found by fuzz_tare_xls): its records lose
        // step in the XF records and one then claims 62720 bytes, more than BIFF8 allows.
        QTest::newRow("FreeXL overrun") << "overrun.xls" << testData(QStringLiteral("freexl-overrun.xls"));
        // liborcus asked for 1.9 GB on this 5 KB package (found by fuzz_tare_xlsx): a central
        // directory record claims that much compressed data for [Content_Types].xml.
        QTest::newRow("package claiming a huge part")
            << "huge.xlsx" << testData(QStringLiteral("orcus-huge-part.xlsx"));
        // Faults inside the libraries that no check before them catches (found by the fuzz targets):
        // FreeXL reads past a buffer on a string length inside a record, and liborcus aborts on an
        // assertion. The reader runs in a child process, so each ends as a refusal.
        QTest::newRow("FreeXL string overrun")
            << "overrun-2.xls" << testData(QStringLiteral("freexl-overrun-2.xls"));
        QTest::newRow("liborcus assertion")
            << "assert.ods" << testData(QStringLiteral("orcus-ods-assertion.ods"));
        QTest::newRow("record one byte too long") << "long-record.xls" << withFirstXfLength(exported, 8225);
        QTest::newRow("random bytes xlsx") << "random.xlsx" << QByteArray(3000, '\x5a');
        QTest::newRow("text named ods") << "text.ods" << QByteArray("hello");
        QTest::newRow("binary csv") << "binary.csv" << QByteArray("1;2\n\0\0\0", 7);
        QTest::newRow("unknown extension") << "table.doc" << QByteArray("1;2\n");
        QTest::newRow("no extension") << "table" << QByteArray("1;2\n");
    }

    void readErrors() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString file = path(name);
        if (content == "<dir>") {
            QVERIFY(QDir(m_dir.path()).mkpath(name));
        } else if (content != "<none>") {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        const TareFileResult result = readTareFile(file);
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(name), qPrintable(result.error));
        QCOMPARE(result.rowsRead, 0);
        QCOMPARE(result.table, TareTable::cleared());
    }

    void contentDecides_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("renamed");
        QTest::newRow("xls saved as xlsx") << "c1.xls"
                                           << "c1-old.xlsx";
        QTest::newRow("xls without extension") << "c2.xls"
                                               << "c2-workbook";
        QTest::newRow("xls saved as csv") << "c3.xls"
                                          << "c3-table.csv";
        QTest::newRow("xlsx saved as xls") << "c4.xlsx"
                                           << "c4-new.xls";
        QTest::newRow("ods saved as xlsx") << "c5.ods"
                                           << "c5-calc.xlsx";
        QTest::newRow("ods without extension") << "c6.ods"
                                               << "c6-calc";
    }

    void contentDecides() {
        QFETCH(QString, written);
        QFETCH(QString, renamed);
        const TareTable table = risingTable(9);
        const QString xls = exportTable(written.section(u'.', 0, 0) + QStringLiteral(".xls"), table);
        if (!written.endsWith(QStringLiteral(".xls"))) {
            if (!toolAvailable(QStringLiteral("ssconvert")))
                QSKIP("ssconvert (gnumeric) is not installed");
            QVERIFY(ssconvert(xls, path(written)));
        }
        QVERIFY(QFile::rename(path(written), path(renamed)));
        const TareFileResult result = readTareFile(path(renamed));
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.table, table);
    }

    void exportKeepsTheChosenName() {
        const QString file = path(QStringLiteral("chosen-name"));
        QString error;
        QVERIFY2(writeTareFileAs(file, TareFileFormat::Xls, risingTable(3), &error), qPrintable(error));
        QVERIFY(QFileInfo(file).isFile());
        QCOMPARE(readTareFile(file).table, risingTable(3));
    }

    void writeErrors_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("xls in a missing folder") << "nowhere/table.xls";
        QTest::newRow("csv in a missing folder") << "nowhere/table.csv";
        QTest::newRow("xlsx is read only") << "table.xlsx";
        QTest::newRow("ods is read only") << "table.ods";
        QTest::newRow("unknown extension") << "written.doc";
        QTest::newRow("a folder as the file") << "afolder.xls";
    }

    void writeErrors() {
        QFETCH(QString, name);
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("afolder.xls")));
        QString error;
        QVERIFY(!writeTareFile(path(name), risingTable(3), &error));
        QVERIFY2(error.contains(QFileInfo(name).fileName()), qPrintable(error));
        QVERIFY(!QFileInfo(path(name)).isFile());
    }

    void formatByExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("writable");
        QTest::newRow("xls") << "a.xls" << int(TareFileFormat::Xls) << true;
        QTest::newRow("XLS") << "A.XLS" << int(TareFileFormat::Xls) << true;
        QTest::newRow("xlsx") << "a.Xlsx" << int(TareFileFormat::Xlsx) << false;
        QTest::newRow("ods") << "dir.v2/a.ODS" << int(TareFileFormat::Ods) << false;
        QTest::newRow("csv") << "a.CSV" << int(TareFileFormat::Csv) << true;
        QTest::newRow("txt") << "a.txt" << int(TareFileFormat::Csv) << true;
        QTest::newRow("xls.bak") << "a.xls.bak" << int(TareFileFormat::Unknown) << false;
        QTest::newRow("none") << "xls" << int(TareFileFormat::Unknown) << false;
    }

    void formatByExtension() {
        QFETCH(QString, name);
        QFETCH(int, format);
        QFETCH(bool, writable);
        QCOMPARE(int(tareFileFormat(name)), format);
        QCOMPARE(canWriteTareFormat(tareFileFormat(name)), writable);
    }

    void exportNeedsTwoRows() {
        QVERIFY(!hasEnoughRowsForExport(TareTable()));
        QVERIFY(hasEnoughRowsForExport(tableOf({"0:30", "5:31"})));
        QCOMPARE(msg(kTareTooFewRowsMsg), QStringLiteral("В таблице недостаточно записей!"));
    }
};

QTEST_GUILESS_MAIN(TareFilesTest)
#include "tst_tare_files.moc"
