// Tare table files: export to .xls as other readers see it (FreeXL, gnumeric), import from .xls,
// .xlsx, .ods and text, the import rules, and clear failures for files that cannot be used.

#include "SheetFixture.h"
#include "tare/Ole2File.h"
#include "tare/Ole2Stream.h"
#include "tare/PackageSheet.h"
#include "tare/TareCsv.h"
#include "tare/TareFile.h"
#include "tare/TareImport.h"
#include "tests/support/TareTables.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <freexl.h>

using namespace orsa;
using orsa::testing::itemsOf;
using orsa::testing::tableOf;

// Writes tare table files into a temporary folder, reads them back, and compares the rows, the
// refusal text and the fault flag. Sheets are plain lists of cells: the fixtures save them as
// workbooks, ssconvert makes the other formats, and readWorkbookFile and checkRead judge the
// outcome, with a second pass through the package readers for .xlsx and .ods. Exports are also
// opened with FreeXL and gnumeric, so a mistake shared by the program's own writer and reader
// still shows. Cases whose outside tool is absent are skipped. The slots share one folder, so a
// file name used twice replaces the earlier file.
Q_DECLARE_METATYPE(orsa::TareTable)

namespace {

// Row i holds the volume 10 * i and the value 100 + i, so risingTable(3) is 0:100, 10:101, 20:102.
// Both columns rise strictly, and even 128 rows end at 1270:227, well inside the limits of volume
// and value.
TareTable risingTable(int rows) {
    QStringList items;
    for (int i = 0; i < rows; ++i)
        items << QStringLiteral("%1:%2").arg(i * 10).arg(100 + i);
    return tableOf(items);
}

// A worksheet with the export's header and one row per item "volume:value" (numbers).
FixtureSheet numberSheet(int rows) {
    // The header is sheet[0], so data row i sits at sheet[i] and in spreadsheet row i + 1; the
    // cases below count on this when they change a cell. Volumes start at 1001, so column A taken
    // for the volume would show at once.
    FixtureSheet sheet{{QStringLiteral("№"), QStringLiteral("V"), QStringLiteral("X")}};
    for (int i = 1; i <= rows; ++i)
        sheet.append({i, 1000 + i, 30 + i});
    return sheet;
}

// The rows of numberSheet as text: expectedRising(2) is 1001:31, 1002:32. It belongs to
// numberSheet and not to risingTable, whose numbers are different.
QStringList expectedRising(int rows) {
    QStringList items;
    for (int i = 1; i <= rows; ++i)
        items << QStringLiteral("%1:%2").arg(1000 + i).arg(30 + i);
    return items;
}

// The sheet as a text table: fields joined by separator, numbers as digits, quoted if asked or needed.
QString sheetText(const FixtureSheet &sheet, const QString &separator, bool quoted) {
    QString text;
    for (const FixtureRow &row : sheet) {
        QStringList fields;
        for (const QVariant &cell : row) {
            const QString field = cell.toString();
            // "Volume, L" in a comma file gets its quotes here even when none are asked for, or it
            // would split into two fields. Quotation marks inside a field are not doubled, so the
            // sheets passed in must hold none.
            const bool needsQuotes = quoted || field.contains(separator);
            fields << (needsQuotes ? u'"' + field + u'"' : field);
        }
        text += fields.join(separator) + QStringLiteral("\r\n");
    }
    return text;
}

// The text is written as UTF-8 without a byte order mark, over any older file. The QFile closes as
// the function returns, so the content is on disk before the caller reads it.
bool writeText(const QString &path, const QString &text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// Style of a cell as gnumeric's own file describes it.
struct GnmStyle {
    // An empty back means that the cell has no fill at all, not that its colour is unknown.
    QString hAlign, vAlign, back, font;
    int fontSize = 0;
    bool bold = false;
    QHash<QString, int> borders; // Top, Bottom, Left, Right -> line style
};

struct GnmRegion {
    // Both ends belong to the region and both count from 0, so the header of an export is row 0.
    int startCol, startRow, endCol, endRow;
    GnmStyle style;
};

struct GnmSheet {
    QString name;
    QList<GnmRegion> regions;
    // Keyed by the column number from 0; a column the file does not describe reads as width 0.
    QHash<int, double> columnWidths; // points
};

// Walks the XML once, looking at start tags only. Style, Font and the border elements carry no
// cell range of their own, so they are credited to the StyleRegion opened last. Broken XML ends
// the loop early, and what was gathered so far is returned.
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
        // A Name counts only once a Sheet element has been opened, and only the first one is kept:
        // other parts of the document may use the same element name.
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
            // Taken anew after every append, because a growing list may move its elements and
            // leave the older pointer dangling.
            region = &sheet.regions.last();
        } else if (name == u"Style" && region) {
            region->style.hAlign = a.value("HAlign").toString();
            region->style.vAlign = a.value("VAlign").toString();
            // The file may name a background colour for a cell without a fill, so Back is believed
            // only when Shade is not 0.
            region->style.back = a.value("Shade").toInt() ? a.value("Back").toString() : QString();
        } else if (name == u"Font" && region) {
            region->style.fontSize = qRound(a.value("Unit").toDouble());
            region->style.bold = a.value("Bold").toInt() != 0;
            // Comes after the attributes, which were copied into a: readElementText moves the
            // reader on to the end of the element.
            region->style.font = reader.readElementText();
        } else if (region && (name == u"Top" || name == u"Bottom" || name == u"Left" || name == u"Right")) {
            region->style.borders.insert(name.toString(), a.value("Style").toInt());
        } else if (name == u"ColInfo") {
            sheet.columnWidths.insert(a.value("No").toInt(), a.value("Unit").toDouble());
        }
    }
    return sheet;
}

// The first region that covers the cell wins, and null means none does. The pointer leads into the
// sheet, so it is good only while that sheet lives unchanged.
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
    // The cell's own line goes first. Only when it has none is the neighbour asked: the double
    // line above row 1 may be stored as the Bottom of row 0.
    if (own && own->borders.value(side) != 0)
        return own->borders.value(side);
    const int dc = side == u"Left" ? -1 : side == u"Right" ? 1 : 0;
    const int dr = side == u"Top" ? -1 : side == u"Bottom" ? 1 : 0;
    // The first row and column have no cell beyond them, so a line missing there is really
    // missing.
    if (col + dc < 0 || row + dr < 0)
        return 0;
    const GnmStyle *neighbour = styleAt(sheet, col + dc, row + dr);
    return neighbour ? neighbour->borders.value(opposite.value(side)) : 0;
}

// Line styles by the numbers gnumeric writes into the Style attribute of its border elements.
constexpr int kThin = 1, kMedium = 2, kDouble = 6;

// The folder is a string literal set by the build and joined at compile time. A sample that cannot
// be opened gives an empty array.
QByteArray testData(const QString &name) {
    QFile file(QStringLiteral(ORSA_TARE_TEST_DATA "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The workbook with the length field of its first XF record (type 0x00E0, 20 bytes) replaced.
QByteArray withFirstXfLength(QByteArray workbook, uint16_t length) {
    // The four bytes are the record's type and length, both low byte first: 0x00E0 and 0x0014,
    // which is 20. The search starts at 512 to pass over the header of the compound document.
    const qsizetype at = workbook.indexOf(QByteArray("\xE0\x00\x14\x00", 4), 512);
    if (at < 0)
        return {};
    // Written low byte first as well: 8225 is 0x2021 and becomes the bytes 21 20. The record's
    // content stays 20 bytes, so a reader that trusts the length runs into the records behind it.
    workbook[at + 2] = static_cast<char>(length & 0xFF);
    workbook[at + 3] = static_cast<char>(length >> 8);
    return workbook;
}

} // namespace

// Qt Test runs the private slots as cases, initTestCase before the others. The helpers above that
// label are ordinary functions and are not run by themselves.
class TareFilesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A file read as expected (error empty), or refused with a reason that contains error; a refusal
    // leaves no rows to take.
    static void checkRead(const TareFileResult &result, const QStringList &expected, const QString &error) {
        // A failed QVERIFY or QCOMPARE leaves this helper but not the slot that called it, so
        // callers make this their last step. With an error given, the expected rows are not looked
        // at.
        if (error.isEmpty()) {
            QVERIFY2(result.ok, qPrintable(result.error));
            QCOMPARE(itemsOf(result.table), expected);
            // The count and the list of file rows must both match the table, because later
            // messages name a row by its place in the file.
            QCOMPARE(result.rowsRead, int(expected.size()));
            QCOMPARE(result.fileRows.size(), expected.size());
            return;
        }
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(error), qPrintable(result.error));
        // The refusals tested here come from what the file holds, not from a file that cannot be
        // opened, and the flag has to say so.
        QVERIFY(result.contentFault);
        QCOMPARE(result.table, TareTable::cleared());
    }

    // The table of a workbook file as the programs read it. An .xlsx or .ods file is read by the
    // program's own readers (PackageSheet.h) too, the path of a build without liborcus: they must
    // give the same table, or the same refusal (liborcus may add words of its own to one).
    static TareFileResult readWorkbookFile(const QString &file) {
        // Hands back the result of readTareFile; the second reading is only compared with it. An
        // .xls file is read once, as the package readers deal with .xlsx and .ods alone.
        const TareFileResult result = readTareFile(file);
        const TareFileFormat format = tareFileFormat(file);
        if (format == TareFileFormat::Xlsx || format == TareFileFormat::Ods)
            compareWithOwnReaders(file, format, result);
        return result;
    }

    static void compareWithOwnReaders(const QString &file, TareFileFormat format,
                                      const TareFileResult &result) {
        // The file name is put into this result too, so that its refusal can match the one from
        // readTareFile from the first character on.
        const TareFileResult own = named(readPackageTable(file, format), QFileInfo(file).fileName());
        // The own readers show the formula results as the file stores them: gnumeric's error constant
        // "=#N/A", which liborcus calculates anew to #NAME?, stays the #N/A the spreadsheet shows.
        QString ownError = own.error;
        if (format == TareFileFormat::Ods)
            ownError.replace(QStringLiteral("«#N/A»"), QStringLiteral("«#NAME?»"));
        // When the own reader accepts the file, the other error must be empty. When it refuses,
        // its text must open the other one, which leaves room for words added at the end.
        QVERIFY2(own.ok ? result.error.isEmpty() : result.error.startsWith(ownError),
                 qPrintable(result.error + QStringLiteral(" / ") + own.error));
        QCOMPARE(own.ok, result.ok);
        QCOMPARE(own.contentFault, result.contentFault);
        QCOMPARE(own.table, result.table);
        QCOMPARE(own.fileRows, result.fileRows);
    }

    // A failed write is only logged and the path is returned all the same, so the case that uses
    // the file fails when it opens it. This form also serves the _data functions, which prepare
    // content before any case runs.
    QString exportTable(const QString &name, const TareTable &table) {
        const QString file = path(name);
        if (const Outcome written = writeTareFile(file, table); !written)
            qWarning() << written.error;
        return file;
    }

private slots:
    void initTestCase() {
        // A failure in initTestCase stops the whole run, which is right here: without the folder
        // no file could be written.
        QVERIFY(m_dir.isValid());
        // Set to look at the files a failing case wrote.
        m_dir.setAutoRemove(qEnvironmentVariableIsEmpty("ORSA_KEEP_TEST_FILES"));
        if (!m_dir.autoRemove())
            qInfo() << "test files kept in" << m_dir.path();
    }

    // A stream of a compound document, or why not: the .xls check tells a file that is no document
    // from a document without the stream it asks for.
    void ole2Stream_data() {
        QTest::addColumn<QByteArray>("content"); // empty: a compound document with one stream "Workbook"
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("contentFault");
        QTest::addColumn<QString>("why");
        QTest::newRow("the stream") << QByteArray() << QByteArray("Workbook") << qint64(10000) << true
                                    << false << QString();
        QTest::newRow("another stream") << QByteArray() << QByteArray("Book") << qint64(10000) << false
                                        << true << "в документе нет потока Book";
        // The stream holds 5000 bytes, so a limit of 4999 is too small by a single byte. The
        // refusal names the limit, not the real size.
        QTest::newRow("too large") << QByteArray() << QByteArray("Workbook") << qint64(4999) << false << true
                                   << "поток Workbook больше 4999 байт";
        // The flag is false here and true for a missing stream: plain text is no compound document
        // at all, while the other file is one that lacks what was asked for.
        QTest::newRow("plain text") << QByteArray("0;30\n") << QByteArray("Workbook") << qint64(1000) << false
                                    << false << "это не составной документ OLE2";
    }
    void ole2Stream() {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, stream);
        QFETCH(qint64, maxBytes);
        QFETCH(bool, ok);
        QFETCH(bool, contentFault);
        QFETCH(QString, why);
        const QString file = path(QStringLiteral("stream.xls"));
        // 5000 is no multiple of a 512 or 4096 byte sector, so padding left at the end of the last
        // sector would show in the comparison.
        const QByteArray data(5000, 'x');
        if (content.isEmpty()) {
            QVERIFY(writeOle2File(file, QStringLiteral("Workbook"), data).ok);
        } else {
            QFile plain(file);
            // Every case uses the same file name, so the text has to replace the document left by
            // the case before it.
            QVERIFY(plain.open(QIODevice::WriteOnly | QIODevice::Truncate));
            plain.write(content);
        }
        const Loaded<QByteArray> read = readOle2Stream(file, stream.constData(), maxBytes);
        QVERIFY2(read.ok == ok, qPrintable(read.error));
        QCOMPARE(read.contentFault, contentFault);
        QCOMPARE(read.error, why);
        // The loaded bytes are looked at only after a success; a refusal carries none to compare.
        if (ok)
            QCOMPARE(*read, data);
    }

    void roundTrip_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TareTable>("table");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("xls two rows")
            << "two.xls" << tableOf({"0:30", "1000:3000"}) << QStringList{"0:30", "1000:3000"};
        // A default TareTable is one row, 0:30, and a single row is written without complaint; the
        // demand for two rows is a separate check, seen in exportNeedsTwoRows.
        QTest::newRow("xls one row") << "one.xls" << TareTable() << QStringList{"0:30"};
        QTest::newRow("xls 128 rows") << "full.xls" << risingTable(128) << itemsOf(risingTable(128));
        QTest::newRow("xls writes empty and text as 0")
            << "zeros.xls" << tableOf({"1:5", ":abc"}) << QStringList{"1:5", "0:0"};
        // The largest volume and the largest value that the readers accept: one more in either
        // column would be refused on the way back.
        QTest::newRow("xls largest numbers")
            << "word.xls" << tableOf({"59999:65535"}) << QStringList{"59999:65535"};
        // The extension is matched without regard to case, both when the format to write is chosen
        // and when the file is read.
        QTest::newRow("upper-case extension")
            << "UPPER.XLS" << tableOf({"1:2", "3:4"}) << QStringList{"1:2", "3:4"};
        QTest::newRow("csv two rows")
            << "two.csv" << tableOf({"0:30", "1000:3000"}) << QStringList{"0:30", "1000:3000"};
        QTest::newRow("csv 128 rows") << "full.csv" << risingTable(128) << itemsOf(risingTable(128));
        // A text file keeps the cell as it was typed, 007, where a workbook would store the number
        // 7.
        QTest::newRow("csv keeps leading zeros")
            << "zeros.csv" << tableOf({"007:08"}) << QStringList{"007:08"};
        QTest::newRow("txt") << "table.txt" << tableOf({"5:6"}) << QStringList{"5:6"};
    }

    void roundTrip() {
        QFETCH(QString, name);
        QFETCH(TareTable, table);
        QFETCH(QStringList, expected);
        const Outcome written = writeTareFile(path(name), table);
        QVERIFY2(written.ok, qPrintable(written.error));
        // Success has to leave the message empty as well, since callers may show whatever stands
        // there.
        QVERIFY(written.error.isEmpty());
        const TareFileResult result = readTareFile(path(name));
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(itemsOf(result.table), expected);
        QCOMPARE(result.rowsRead, int(expected.size()));
    }

    void writingReplacesAnExistingFile() {
        // The first file is much longer than the second, so rows or sectors left over from its 50
        // rows would show up among the two expected ones.
        const QString file = exportTable(QStringLiteral("again.xls"), risingTable(50));
        QVERIFY(writeTareFile(file, tableOf({"7:8", "9:10"})));
        QCOMPARE(itemsOf(readTareFile(file).table), (QStringList{"7:8", "9:10"}));
    }

    // FreeXL sees every cell of the export: texts in row 1, integers below, one named sheet.
    void exportReadByFreeXl() {
        // The last row has no value, so the export has to fill the cell with 0.
        const QString file = exportTable(QStringLiteral("freexl.xls"), tableOf({"0:30", "100:40", "59999:"}));
        const void *handle = nullptr;
        // FreeXL takes a path in bytes, and encodeName gives it in the encoding the system uses
        // for file names.
        QCOMPARE(freexl_open(QFile::encodeName(file).constData(), &handle), FREEXL_OK);
        unsigned int sheets = 0;
        QCOMPARE(freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets), FREEXL_OK);
        QCOMPARE(sheets, 1u);
        const char *sheetName = nullptr;
        QCOMPARE(freexl_get_worksheet_name(handle, 0, &sheetName), FREEXL_OK);
        QCOMPARE(QString::fromUtf8(sheetName), QStringLiteral("Тарировочная таблица"));
        // FreeXL gives dimensions and cells of the active worksheet only, so one has to be
        // selected before either is asked for.
        QCOMPARE(freexl_select_active_worksheet(handle, 0), FREEXL_OK);
        unsigned int rows = 0;
        unsigned short columns = 0;
        QCOMPARE(freexl_worksheet_dimensions(handle, &rows, &columns), FREEXL_OK);
        // The header and three table rows. An extra formatted row below the table would raise this
        // number.
        QCOMPARE(rows, 4u);
        QCOMPARE(int(columns), 3);

        const QStringList header{QStringLiteral("№"), QStringLiteral("Объём, л"),
                                 QStringLiteral("Знач. ДУТ")};
        FreeXL_CellValue cell;
        for (unsigned short c = 0; c < 3; ++c) {
            QCOMPARE(freexl_get_cell_value(handle, 0, c, &cell), FREEXL_OK);
            // The header texts must come from the shared string table, where BIFF8 workbooks keep
            // cell texts.
            QCOMPARE(int(cell.type), FREEXL_CELL_SST_TEXT);
            QCOMPARE(QString::fromUtf8(cell.value.text_value), header[c]);
        }
        // The first column is the row number that the export adds itself; it is in no cell of the
        // table. The last 0 stands for the empty value.
        const int numbers[3][3] = {{1, 0, 30}, {2, 100, 40}, {3, 59999, 0}};
        for (unsigned int r = 1; r <= 3; ++r) {
            for (unsigned short c = 0; c < 3; ++c) {
                QCOMPARE(freexl_get_cell_value(handle, r, c, &cell), FREEXL_OK);
                // Whole numbers have to arrive as integers: a cell stored as a floating point
                // number would give another type even with the same number in it.
                QCOMPARE(int(cell.type), FREEXL_CELL_INT);
                QCOMPARE(cell.value.int_value, numbers[r - 1][c]);
            }
        }
        freexl_close(handle);
    }

    void exportAsGnumericShowsIt() {
        if (!toolAvailable(QStringLiteral("ssconvert")))
            QSKIP("ssconvert (gnumeric) is not installed");
        // The row "1500:" has no value and must show as 0, just as FreeXL reads it.
        const QString file =
            exportTable(QStringLiteral("shown.xls"), tableOf({"0:30", "1500:", "59999:4095"}));
        QVERIFY(ssconvert(file, path(QStringLiteral("shown.csv"))));
        QFile csv(path(QStringLiteral("shown.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(csv.readAll());
        // The quotes and the bare line feeds are gnumeric's way of writing CSV; the text proves
        // which cells it sees and in what order.
        QCOMPARE(text, QStringLiteral("№,\"Объём, л\",\"Знач. ДУТ\"\n1,0,30\n2,1500,0\n3,59999,4095\n"));
    }

    void exportFormatAsGnumericSeesIt() {
        if (!toolAvailable(QStringLiteral("ssconvert")) || !toolAvailable(QStringLiteral("gzip")))
            QSKIP("ssconvert (gnumeric) or gzip is not installed");
        // Four rows are enough to show every kind of line: the frame, the double line under the
        // header, and thin lines between plain rows.
        const int rows = 4;
        const QString file = exportTable(QStringLiteral("format.xls"), risingTable(rows));
        const QString gnumeric = path(QStringLiteral("format.gnumeric"));
        QVERIFY(ssconvert(file, gnumeric));
        QByteArray xml;
        // A .gnumeric file is XML packed with gzip, so it is unpacked to memory before it is
        // parsed.
        QVERIFY(runTool(QStringLiteral("gzip"), {QStringLiteral("-dc"), gnumeric}, &xml));
        const GnmSheet sheet = parseGnumeric(xml);

        QCOMPARE(sheet.name, QStringLiteral("Тарировочная таблица"));
        // Widths are given in millimetres and turned into points at 72 to the inch: 10 mm is 28.3,
        // 22 mm is 62.4 and 24 mm is 68.0. The margin of one point covers rounding, since .xls
        // stores a width in fractions of a character.
        const double widthsPt[3] = {10 * 72 / 25.4, 22 * 72 / 25.4, 24 * 72 / 25.4};
        for (int c = 0; c < 3; ++c)
            QVERIFY2(qAbs(sheet.columnWidths.value(c) - widthsPt[c]) < 1.0,
                     qPrintable(QString::number(sheet.columnWidths.value(c))));

        // Runs to rows inclusive, because sheet row 0 is the header and the table takes rows 1 to
        // 4.
        for (int row = 0; row <= rows; ++row) {
            for (int col = 0; col < 3; ++col) {
                const GnmStyle *style = styleAt(sheet, col, row);
                // Must hold before the style is used below: styleAt gives null for a cell outside
                // every region.
                QVERIFY(style);
                QCOMPARE(style->font, QStringLiteral("Arial"));
                QCOMPARE(style->fontSize, 10);
                QVERIFY(!style->bold);
                QCOMPARE(style->hAlign, QStringLiteral("GNM_HALIGN_CENTER"));
                QCOMPARE(style->vAlign, QStringLiteral("GNM_VALIGN_CENTER"));
                // Only the header is filled. Gnumeric writes a colour as three channels of 16
                // bits, so the grey D9 appears doubled as D9D9.
                QCOMPARE(style->back, row == 0 ? QStringLiteral("D9D9:D9D9:D9D9") : QString());

                // The top of row 0 is the outer frame, the top of row 1 the double line under the
                // header, and every later top a thin line.
                const int expectedTop = row == 0 ? kMedium : row == 1 ? kDouble : kThin;
                QCOMPARE(lineAt(sheet, col, row, QStringLiteral("Top")), expectedTop);
                // Other bottoms need no check of their own, as each is the top of the next row.
                // Only the last row has the frame beneath it.
                if (row == rows)
                    QCOMPARE(lineAt(sheet, col, row, QStringLiteral("Bottom")), kMedium);
                QCOMPARE(lineAt(sheet, col, row, QStringLiteral("Left")), col == 0 ? kMedium : kThin);
                QCOMPARE(lineAt(sheet, col, row, QStringLiteral("Right")), col == 2 ? kMedium : kThin);
            }
        }
    }

    // The rule every format shares, on workbooks: a row is read or the file is refused with the row
    // and the reason (error is a part of the refusal; empty: the file is read).
    void importRules_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QList<FixtureSheet>>("sheets");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("error");

        // The count in the refusal is of table rows, so the header does not enter it: 199, though
        // the sheet is 200 rows long.
        FixtureSheet longSheet = numberSheet(199); // data down to spreadsheet row 200
        // A row with only one of its cells empty refuses the file, while a row that is blank
        // throughout is skipped; blankRow below is the other half of this pair.
        FixtureSheet gap = numberSheet(6);
        gap[4][2] = QVariant(); // C5 empty
        // Two blanks count as an empty cell, so the refusal for sheet row 3 says that the volume
        // is missing, not that it is no number.
        FixtureSheet blankText = numberSheet(3);
        blankText[2][1] = QStringLiteral("  ");
        // The blank row lands at index 3, which is sheet row 4, with data on both sides. All four
        // rows must still come through.
        FixtureSheet blankRow = numberSheet(4);
        blankRow.insert(3, FixtureRow{});
        // A fourth cell in one row only: text beside the table is refused rather than dropped
        // without a word.
        FixtureSheet noteBeside = numberSheet(3);
        noteBeside[2].append(QStringLiteral("note"));
        // 1500.0 is a whole number and passes although it is stored as a fraction type; 12.5 does
        // not, so the refusal speaks of the value column.
        const FixtureSheet decimal{{"№", "V", "X"}, {1, 1500.0, 12.5}};
        const FixtureSheet huge{{"№", "V", "X"}, {1, 70000, 30}};
        // 65536 is the first value above the limit; in the sheet called largest, 65535 is still
        // read.
        const FixtureSheet hugeValue{{"№", "V", "X"}, {1, 10, 30}, {2, 20, 65536}};
        const FixtureSheet exponent{{"№", "V", "X"}, {1, 1e20, 30}};
        // Its only row would be read as 9:9, so a reader that went on to the second worksheet
        // would give one row too many.
        const FixtureSheet second{{"a", "b", "c"}, {1, 9, 9}};
        const FixtureSheet largest{{"№", "V", "X"}, {1, 0, 30}, {2, 59999, 65535}};
        // Volumes from 60000 on mark an empty row in the sensor: such a row would vanish from it.
        const FixtureSheet emptyMarker{{"№", "V", "X"}, {1, 0, 30}, {2, 60000, 40}};
        const FixtureSheet largestWord{{"№", "V", "X"}, {1, 0, 30}, {2, 100, 40}, {3, 65535, 50}};

        // The texts are kept as plain UTF-8 strings and become QString only where the rows are
        // added, so one list serves all three formats.
        const struct {
            const char *name;
            QList<FixtureSheet> sheets;
            QStringList expected;
            const char *error;
        } cases[] = {
            {"header and column A ignored", {numberSheet(2)}, expectedRising(2), ""},
            {"largest numbers", {largest}, {"0:30", "59999:65535"}, ""},
            {"first worksheet only", {numberSheet(2), second}, expectedRising(2), ""},
            {"blank row skipped", {blankRow}, expectedRising(4), ""},
            {"199 rows refused", {longSheet}, {}, "в файле строк таблицы: 199"},
            {"empty C5 refused", {gap}, {}, "строка 5: нет значения датчика"},
            {"blank text refused", {blankText}, {}, "строка 3: нет объёма"},
            {"header only refused", {FixtureSheet{{"a", "b", "c"}}}, {}, "в файле нет строк таблицы"},
            {"fraction refused", {decimal}, {}, "строка 2: значение датчика «12.5» — не целое число"},
            {"volume above 65535 refused",
             {huge},
             {},
             "строка 2: объём 70000 больше 59999 л: такую строку датчик считает пустой"},
            {"volume 60000 refused",
             {emptyMarker},
             {},
             "строка 3: объём 60000 больше 59999 л: такую строку датчик считает пустой"},
            {"volume 65535 refused",
             {largestWord},
             {},
             "строка 4: объём 65535 больше 59999 л: такую строку датчик считает пустой"},
            {"value above 65535 refused", {hugeValue}, {}, "строка 3: значение датчика 65536 больше 65535"},
            {"exponent refused", {exponent}, {}, "строка 2: объём «1e+20»"},
        };
        // Every case is added once per format, with the same expected rows and the same refusal:
        // the format of a file must make no difference to the rule.
        for (const char *format : {"xls", "xlsx", "ods"})
            for (const auto &c : cases)
                QTest::addRow("%s: %s", format, c.name)
                    << QString::fromLatin1(format) << c.sheets << c.expected << QString::fromUtf8(c.error);
        // Texts in the data columns (ssconvert writes them into .xlsx as inline strings).
        const FixtureSheet texts{{"№", "V", "X"},
                                 {1, QStringLiteral("  1600\t"), QStringLiteral(" 30 ")},
                                 {2, QStringLiteral("\n1700"), QStringLiteral("40")}};
        // A word in a data row is no second heading; it refuses the file and is quoted in the
        // message.
        const FixtureSheet letters{{"№", "V", "X"}, {1, 1600, QStringLiteral("abc")}};
        for (const char *format : {"xls", "xlsx", "ods"}) {
            QTest::addRow("%s: texts trimmed", format)
                << QString::fromLatin1(format) << QList<FixtureSheet>{texts}
                << QStringList{"1600:30", "1700:40"} << QString();
            QTest::addRow("%s: letters refused", format)
                << QString::fromLatin1(format) << QList<FixtureSheet>{letters} << QStringList{}
                << QStringLiteral("строка 2: значение датчика «abc»");
            QTest::addRow("%s: a note beside the table refused", format)
                << QString::fromLatin1(format) << QList<FixtureSheet>{noteBeside} << QStringList{}
                << QStringLiteral("строка 3: лишнее значение «note» в столбце 4");
        }
    }

    void importRules() {
        QFETCH(QString, format);
        QFETCH(QList<FixtureSheet>, sheets);
        QFETCH(QStringList, expected);
        QFETCH(QString, error);
        // The workbook is written as .xls first for every format, as the others are converted from
        // it. The case's tag makes the name, with its colon replaced because Windows allows none
        // in a file name.
        const QString xls =
            path(QStringLiteral("rules-%1.xls").arg(QTest::currentDataTag()).replace(u':', u'_'));
        QVERIFY(writeFixtureXls(xls, sheets));
        QString file = xls;
        if (format != u"xls") {
            if (!toolAvailable(QStringLiteral("ssconvert")))
                QSKIP("ssconvert (gnumeric) is not installed");
            // Cuts off the three letters "xls" and keeps the dot, so the same name ends in the new
            // extension, from which ssconvert picks the format to write.
            file = xls.chopped(3) + format;
            QVERIFY(ssconvert(xls, file));
        }
        const TareFileResult result = readWorkbookFile(file);
        checkRead(result, expected, error);
    }

    // Every way a workbook stores a cell, read by one rule in every format: a number, or a text
    // that holds one, is that number; an empty cell is a blank; an error value or a word in a data
    // row refuses the file, naming the row. The .xlsx file is written by hand with row 3 holding
    // the kind of cell in both columns (what each kind stores: 30 and 40); .xls and .ods are that
    // file as gnumeric saves it.
    void cellKinds_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("row3"); // the cells of row 3, %1 and %2 the references A3 and B3
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("error");
        // Kinds that store a number must fill the middle row with 30:40; an empty kind leaves that
        // row blank, and only the outer two are read.
        const QStringList all{"10:20", "30:40", "50:60"};
        // In the case with runs, the phonetic text 9 must stay out: joined to the cell's text it
        // would make 309. A boolean stores 1 but is refused as TRUE, so it cannot slip in as the
        // number 1.
        const struct {
            const char *name;
            const char *cells; // %1: the cell's reference, %2: what it stores
            QStringList expected;
            const char *error;
        } kinds[] = {
            {"number", R"(<c r="%1"><v>%2</v></c>)", all, ""},
            {"numeric inline string",
             R"(<c r="%1" t="inlineStr"><is><t xml:space="preserve"> %2 </t></is></c>)", all, ""},
            {"numeric inline string in runs",
             R"(<c r="%1" t="inlineStr"><is><r><rPr><b/></rPr><t>%2</t></r><rPh><t>9</t></rPh></is></c>)",
             all, ""},
            {"numeric formula text", R"(<c r="%1" t="str"><f>"%2"&amp;""</f><v>%2</v></c>)", all, ""},
            {"numeric formula text without its formula", R"(<c r="%1" t="str"><v>%2</v></c>)", all, ""},
            {"boolean", R"(<c r="%1" t="b"><v>1</v></c>)", {}, "строка 3: объём «TRUE»"},
            {"numeric shared string", R"(<c r="%1" t="s"><v>%2</v></c>)", all, ""},
            {"error #N/A", R"(<c r="%1" t="e"><v>#N/A</v></c>)", {}, "строка 3: ошибка «#N/A» в столбце 1"},
            {"formula error",
             R"(<c r="%1" t="e"><f>1/0</f><v>#DIV/0!</v></c>)",
             {},
             "строка 3: ошибка «#DIV/0!» в столбце 1"},
            {"word", R"(<c r="%1" t="inlineStr"><is><t>abc%2</t></is></c>)", {}, "строка 3: объём «abc30»"},
            {"empty inline string",
             R"(<c r="%1" t="inlineStr"><is><t></t></is></c>)",
             {"10:20", "50:60"},
             ""},
        };
        for (const char *format : {"xlsx", "xls", "ods"})
            for (const auto &kind : kinds) {
                // FreeXL gives up on a whole workbook with an empty shared string: that file is
                // refused as unreadable (readErrors), not read with a blank row.
                if (format == QByteArrayView("xls") && QByteArrayView(kind.name) == "empty inline string")
                    continue;
                // liborcus recalculates an .ods file's formulas, and gnumeric stores an error
                // constant as the formula "=#N/A", which liborcus evaluates to #NAME?.
                QString error = QString::fromUtf8(kind.error);
                // Only the error constant changes its text. The division by zero comes out as
                // #DIV/0! from a new calculation too, so its message is the same in every format.
                if (format == QByteArrayView("ods"))
                    error.replace(QStringLiteral("«#N/A»"), QStringLiteral("«#NAME?»"));
                // Shared strings 0, 1: the header; 30 and 40 are strings 2 and 3.
                const bool shared = QByteArray(kind.cells).contains("t=\"s\"");
                // Builds one cell from its pattern: the number pattern with A3 and 30 becomes a
                // cell at A3 that holds 30.
                const auto cell = [&](const char *reference, const char *stored) {
                    return QString::fromUtf8(kind.cells)
                        .replace(QStringLiteral("%1"), QLatin1String(reference))
                        .replace(QStringLiteral("%2"), QLatin1String(stored));
                };
                // A shared string cell stores an index, not its text, so it gets 2 and 3, which
                // stand for "30" and "40" in the list passed to writeFixtureXlsx.
                const QString row3 = cell("A3", shared ? "2" : "30") + cell("B3", shared ? "3" : "40");
                QTest::addRow("%s: %s", format, kind.name)
                    << QString::fromLatin1(format) << row3 << kind.expected << error;
            }
        // An error above the data is no heading: the row it stands for would be lost.
        for (const char *format : {"xlsx", "xls", "ods"})
            QTest::addRow("%s: error row above the data", format)
                << QString::fromLatin1(format)
                << QStringLiteral("<c r=\"A3\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>") << QStringList{}
                << QStringLiteral("строка 3: ошибка «#DIV/0!» в столбце 1");
    }

    void cellKinds() {
        QFETCH(QString, format);
        QFETCH(QString, row3);
        QFETCH(QStringList, expected);
        QFETCH(QString, error);
        // The layout is chosen by a word in the case's name, so renaming "error row above the
        // data" would give it the wrong rows.
        const bool errorAbove = QByteArray(QTest::currentDataTag()).contains("above");
        // With the error above, rows 1 and 2 are left out and the data starts in row 4, so the
        // error stands where a heading might. Otherwise row 3 lies between 10:20 and 50:60 under a
        // header, and a lost or shifted row shows.
        const QString rows =
            errorAbove
                ? QStringLiteral("<row r=\"3\">%1</row><row r=\"4\"><c r=\"A4\"><v>10</v></c>"
                                 "<c r=\"B4\"><v>20</v></c></row>")
                      .arg(row3)
                : QStringLiteral("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" "
                                 "t=\"s\"><v>1</v></c></row><row r=\"2\"><c r=\"A2\"><v>10</v></c>"
                                 "<c r=\"B2\"><v>20</v></c></row><row r=\"3\">%1</row>"
                                 "<row r=\"4\"><c r=\"A4\"><v>50</v></c><c r=\"B4\"><v>60</v></c></row>")
                      .arg(row3);
        // The name is made from the tag, and some tags hold characters that would spoil a path:
        // the slash in "#N/A" would be taken for a folder.
        const QString base =
            path(QStringLiteral("cells-%1")
                     .arg(QTest::currentDataTag())
                     .replace(QRegularExpression(QStringLiteral("[:, #/]")), QStringLiteral("_")));
        const QString xlsx = base + QStringLiteral(".xlsx");
        QVERIFY(writeFixtureXlsx(xlsx, rows, {"V", "X", "30", "40"}));
        QString file = xlsx;
        if (format != u"xlsx") {
            if (!toolAvailable(QStringLiteral("ssconvert")))
                QSKIP("ssconvert (gnumeric) is not installed");
            // The .xlsx file is the source for the other two, the reverse of importRules, since
            // only here is the exact storage of each cell under control.
            file = base + u'.' + format;
            QVERIFY(ssconvert(xlsx, file));
        }
        checkRead(readWorkbookFile(file), expected, error);
    }

    // The sheet rule itself, on cells as a reader gives them: an error value or a cell the library
    // could not read refuses the file wherever it stands (above the data, in a "№" column that is
    // not read, beside the table), named by its row and column; text "#N/A" typed in is only text.
    void sheetCells_data() {
        QTest::addColumn<QList<QStringList>>(
            "rows"); // "!x": an error x ("!" alone: no result), "?": unreadable
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("error");
        // With this heading the first column is a number column and is not read as data, which the
        // case with an error in it relies on.
        const QStringList header{"№", "V", "X"};
        QTest::newRow("plain") << QList<QStringList>{header, {"1", "10", "20"}} << QStringList{"10:20"} << "";
        QTest::newRow("error in the volume")
            << QList<QStringList>{header, {"1", "10", "20"}, {"2", "!#N/A", "30"}} << QStringList{}
            << "строка 3: ошибка «#N/A» в столбце 2";
        // The numbers beside the error are good, but the file is refused all the same: an error
        // anywhere in the sheet says that it cannot be relied on.
        QTest::newRow("error in the № column not read")
            << QList<QStringList>{header, {"!#REF!", "10", "20"}} << QStringList{}
            << "строка 2: ошибка «#REF!» в столбце 1";
        QTest::newRow("error beside the table") << QList<QStringList>{header, {"1", "10", "20", "!#VALUE!"}}
                                                << QStringList{} << "строка 2: ошибка «#VALUE!» в столбце 4";
        QTest::newRow("error in the title above the header")
            << QList<QStringList>{{"!#NAME?"}, header, {"1", "10", "20"}} << QStringList{}
            << "строка 1: ошибка «#NAME?» в столбце 1";
        // An error cell without a text gets a message of its own, since there is no error name to
        // quote.
        QTest::newRow("formula without a result")
            << QList<QStringList>{header, {"1", "!", "20"}} << QStringList{}
            << "строка 2: формула без значения в столбце 2";
        QTest::newRow("unreadable text") << QList<QStringList>{header, {"1", "10", "?"}} << QStringList{}
                                         << "строка 2: текст ячейки в столбце 3 не удаётся прочитать";
        // The same characters as in the error case, but typed as text: the cell is refused as a
        // volume that is no whole number, and the message differs.
        QTest::newRow("typed #N/A is text") << QList<QStringList>{header, {"1", "#N/A", "20"}}
                                            << QStringList{} << "строка 2: объём «#N/A» — не целое число";
        QTest::newRow("blank row between")
            << QList<QStringList>{header, {"1", "10", "20"}, {"", ""}, {"2", "30", "40"}}
            << QStringList{"10:20", "30:40"} << "";
    }

    void sheetCells() {
        QFETCH(QList<QStringList>, rows);
        QFETCH(QStringList, expected);
        QFETCH(QString, error);
        // The sheet is as wide as its longest row, so a cell beside the table in a single row is
        // still visited.
        int columns = 0;
        for (const QStringList &row : rows)
            columns = std::max(columns, int(row.size()));
        const TareFileResult result = tableFromSheet(int(rows.size()), columns, [&](int row, int column) {
            // Rows may be of different lengths: value() gives an empty string past the end, which
            // the rule takes for an empty cell. Rows and columns count from 0 here and from 1 in
            // the messages.
            const QString text = rows[row].value(column);
            if (text == u"?")
                return SheetCell{QString(), SheetCell::Unreadable};
            // The rest after the mark is the error's name, so "!" alone gives an error with an
            // empty text.
            if (text.startsWith(u'!'))
                return SheetCell{text.mid(1), SheetCell::Error};
            return SheetCell{text};
        });
        checkRead(result, expected, error);
    }

    // The value types of an OpenDocument cell, as office suites write them: row 2 holds the kind in
    // both columns (what it stores: 30 and 40) between rows of plain numbers.
    void odsValueTypes_data() {
        QTest::addColumn<QString>("cells"); // one cell, %1 what it stores
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("error");
        const QStringList all{"10:20", "30:40", "50:60"};
        QTest::newRow("float") << R"(<table:table-cell office:value-type="float" office:value="%1"/>)" << all
                               << "";
        QTest::newRow("numeric string")
            << R"(<table:table-cell office:value-type="string"><text:p> %1</text:p></table:table-cell>)"
            << all << "";
        // The displayed text "30,00 ₽" is no whole number; the row can be read only if the number
        // comes from the value attribute.
        QTest::newRow("currency")
            << R"(<table:table-cell office:value-type="currency" office:currency="RUB" office:value="%1">)"
               R"(<text:p>%1,00 ₽</text:p></table:table-cell>)"
            << all << "";
        // The pattern %100% turns into 3000%, the way a spreadsheet shows 30 as a percentage. The
        // placeholder is filled by replace because arg would see %10 there and leave it alone.
        QTest::newRow("percentage")
            << R"(<table:table-cell office:value-type="percentage" office:value="%1"><text:p>%100%</text:p>)"
               R"(</table:table-cell>)"
            << all << "";
        QTest::newRow("boolean")
            << R"(<table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>TRUE</text:p>)"
               R"(</table:table-cell>)"
            << QStringList{} << "строка 2: объём «TRUE»";
        // A duration holds no plain number, so its displayed text is judged like any other text
        // and quoted in the refusal.
        QTest::newRow("time")
            << R"(<table:table-cell office:value-type="time" office:time-value="PT%1H00M00S"><text:p>%1:00:00</text:p>)"
               R"(</table:table-cell>)"
            << QStringList{} << "строка 2: объём «30:00:00»";
        QTest::newRow("word")
            << R"(<table:table-cell office:value-type="string"><text:p>abc</text:p></table:table-cell>)"
            << QStringList{} << "строка 2: объём «abc»";
        // One element stands for two cells and holds no placeholder; the test puts it into the row
        // once, not twice.
        QTest::newRow("repeated boolean cells")
            << R"(<table:table-cell table:number-columns-repeated="2" office:value-type="boolean" )"
               R"(office:boolean-value="false"><text:p>FALSE</text:p></table:table-cell>)"
            << QStringList{} << "строка 2: объём «FALSE»";
        // Both cells are empty, which makes the row a blank one: it is skipped and the rows around
        // it are read.
        QTest::newRow("empty") << R"(<table:table-cell/>)" << QStringList{"10:20", "50:60"} << "";
    }

    void odsValueTypes() {
        QFETCH(QString, cells);
        QFETCH(QStringList, expected);
        QFETCH(QString, error);
        // Builds a row of two plain numbers. One such row stands above the tested row and one
        // below, so a reader that stops early or loses count is caught.
        const auto numbers = [](int volume, int value) {
            return QStringLiteral(
                       "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"%1\"/>"
                       "<table:table-cell office:value-type=\"float\" office:value=\"%2\"/>"
                       "</table:table-row>")
                .arg(volume)
                .arg(value);
        };
        // A repeated cell stands for both columns.
        const QString row2 = cells.contains(QStringLiteral("columns-repeated"))
                                 ? cells
                                 : QString(cells).replace(QStringLiteral("%1"), QStringLiteral("30")) +
                                       QString(cells).replace(QStringLiteral("%1"), QStringLiteral("40"));
        const QString file =
            path(QStringLiteral("ods-%1.ods").arg(QTest::currentDataTag()).replace(u' ', u'_'));
        // The sheet has no heading, so the tested cells are in row 2, the row that the refusals
        // name.
        QVERIFY(writeFixtureOds(file, numbers(10, 20) +
                                          QStringLiteral("<table:table-row>%1</table:table-row>").arg(row2) +
                                          numbers(50, 60)));
        checkRead(readWorkbookFile(file), expected, error);
    }

    // The layouts a table file comes in, read the same in every format: the program's own export
    // ("№", volume, value under a header line), the same without the header or the number column,
    // the plain text table; text with each separator and with the quotes spreadsheets write.
    void layouts_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("header");
        QTest::addColumn<bool>("numbers");
        QTest::addColumn<QString>("separator"); // text files only
        QTest::addColumn<bool>("quoted");       // text files only: every field in quotes
        // Makes the part of the tag that tells the layouts apart. Tags also become file names, so
        // they have to differ from case to case.
        const auto name = [](bool header, bool numbers) {
            return QStringLiteral("%1, %2").arg(header ? u"header" : u"no header",
                                                numbers ? u"№ column" : u"no № column");
        };
        // Workbooks have no separator or quotes, so those two columns get an empty string and
        // false.
        for (const char *format : {"xls", "xlsx", "ods"})
            for (bool header : {true, false})
                for (bool numbers : {true, false})
                    QTest::addRow("%s: %s", format, qPrintable(name(header, numbers)))
                        << QString::fromLatin1(format) << header << numbers << QString() << false;
        const QList<QPair<QString, QString>> separators{{QStringLiteral(","), QStringLiteral("comma")},
                                                        {QStringLiteral(";"), QStringLiteral("semicolon")},
                                                        {QStringLiteral("\t"), QStringLiteral("tab")}};
        for (const auto &[separator, separatorName] : separators)
            for (bool header : {true, false})
                for (bool numbers : {true, false})
                    for (bool quoted : {false, true})
                        QTest::addRow("csv %s%s: %s", qPrintable(separatorName), quoted ? " quoted" : "",
                                      qPrintable(name(header, numbers)))
                            << QStringLiteral("csv") << header << numbers << separator << quoted;
    }

    void layouts() {
        QFETCH(QString, format);
        QFETCH(bool, header);
        QFETCH(bool, numbers);
        QFETCH(QString, separator);
        QFETCH(bool, quoted);
        // Six rows, from 0:100 to 50:105. The volume 0 in the first row also shows that a zero is
        // a number here and not an empty cell.
        const TareTable table = risingTable(6);
        FixtureSheet sheet;
        // "Volume, L" holds a comma on purpose useful for the comma files: it has to be quoted
        // there and must not be counted as two columns.
        if (header)
            sheet.append(numbers ? FixtureRow{"№", "Volume, L", "Sensor value"}
                                 : FixtureRow{"Volume, L", "Sensor value"});
        // Table rows are asked for from 1, as in the sheet, so r serves as the row number too.
        for (int r = 1; r <= table.rowCount(); ++r) {
            FixtureRow row{table.text(r, TareColVolume).toInt(), table.text(r, TareColValue).toInt()};
            // Without a heading, the third column and the count 1, 2, 3 are all that mark these as
            // row numbers; taken for volumes they would shift the whole table.
            if (numbers)
                row.prepend(r);
            sheet.append(row);
        }
        // Only the tag's own characters are replaced: the folder may hold a drive's colon.
        const QString base = path(
            QStringLiteral("layout-%1")
                .arg(QString::fromUtf8(QTest::currentDataTag())
                         .replace(QRegularExpression(QStringLiteral("[:, №\t?]")), QStringLiteral("_"))));
        QString file = base + u'.' + format;
        if (format == u"csv") {
            // sheetText writes CRLF line ends, and the number sign goes out as UTF-8.
            QVERIFY(writeText(file, sheetText(sheet, separator, quoted)));
        } else {
            QVERIFY(writeFixtureXls(base + QStringLiteral(".xls"), {sheet}));
            if (format != u"xls") {
                if (!toolAvailable(QStringLiteral("ssconvert")))
                    QSKIP("ssconvert (gnumeric) is not installed");
                QVERIFY(ssconvert(base + QStringLiteral(".xls"), file));
            }
        }
        // The CSV cases come through here as well; for them the second reading is left out, as
        // only .xlsx and .ods have one.
        const TareFileResult result = readWorkbookFile(file);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.table, table);
        // Rows are named as the file numbers them: below the header when there is one.
        QCOMPARE(result.fileRows.first(), header ? 2 : 1);
    }

    // The three ways a file once put a different table into the sensor than it holds.
    void reportedFiles_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("error");
        // The export saved as CSV by a spreadsheet: its row numbers were taken as volumes.
        QTest::newRow("ssconvert CSV of the export")
            << QByteArray("№,\"Объём, л\",\"Знач. ДУТ\"\n1,0,30\n2,40,412\n3,80,803\n")
            << QStringList{"0:30", "40:412", "80:803"} << QString();
        // One row more than the sensor's 128. Volumes and values rise, so nothing but the number
        // of rows can be the reason for the refusal.
        QByteArray rows129;
        for (int i = 0; i < 129; ++i)
            rows129 += QByteArray::number(10 * i) + ';' + QByteArray::number(100 + i) + "\r\n";
        QTest::newRow("129 rows") << rows129 << QStringList{} << QStringLiteral("в файле строк таблицы: 129");
        // The rows behind the blank line must not be lost: a reader that took it for the end of
        // the table would give two rows instead of four.
        QTest::newRow("blank line in the middle")
            << QByteArray("0;30\r\n40;412\r\n\r\n80;803\r\n120;1197\r\n")
            << QStringList{"0:30", "40:412", "80:803", "120:1197"} << QString();
    }

    void reportedFiles() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        QFETCH(QString, error);
        const QString file =
            path(QStringLiteral("reported-%1.csv").arg(QTest::currentDataTag()).replace(u' ', u'-'));
        // The content goes from bytes to text and back to UTF-8, which leaves it unchanged.
        QVERIFY(writeText(file, QString::fromUtf8(content)));
        checkRead(readTareFile(file), expected, error);
    }

    // The export itself, saved as CSV by ssconvert, comes back as it was exported.
    void exportSavedAsCsvBySpreadsheet() {
        if (!toolAvailable(QStringLiteral("ssconvert")))
            QSKIP("ssconvert (gnumeric) is not installed");
        const TareTable table = risingTable(12);
        const QString xls = exportTable(QStringLiteral("calc.xls"), table);
        // Two gnumeric exporters, which may differ in how they quote and separate fields; the
        // table must survive both.
        for (const char *type : {"Gnumeric_stf:stf_csv", "Gnumeric_stf:stf_assistant"}) {
            // The part behind the colon names the file, so the results are calc-stf_csv.csv and
            // calc-stf_assistant.csv and neither replaces the other.
            const QString csv =
                path(QStringLiteral("calc-%1.csv").arg(QString::fromLatin1(type).section(u':', 1)));
            QVERIFY(ssconvert(xls, csv, QString::fromLatin1(type)));
            const TareFileResult result = readTareFile(csv);
            QVERIFY2(result.ok, qPrintable(result.error));
            QCOMPARE(result.table, table);
        }
    }

    void csvText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("error");
        QTest::newRow("semicolons") << "10;20\r\n30;40\r\n" << QStringList{"10:20", "30:40"} << "";
        QTest::newRow("commas") << "10,20\n30,40" << QStringList{"10:20", "30:40"} << "";
        QTest::newRow("tabs") << "10\t20\n30\t40\n" << QStringList{"10:20", "30:40"} << "";
        // A lone carriage return ends a line as well; otherwise the whole text would be a single
        // line of three fields.
        QTest::newRow("old Mac line ends") << "10;20\r30;40\r" << QStringList{"10:20", "30:40"} << "";
        QTest::newRow("header skipped") << "Объём, л;Знач. ДУТ\n10;20\n" << QStringList{"10:20"} << "";
        QTest::newRow("English header skipped") << "volume,value\n10,20\n" << QStringList{"10:20"} << "";
        QTest::newRow("title and header skipped") << "Tank 7\n№;Volume;Value\n1;10;20\n"
                                                  << QStringList{"10:20"} << "";
        // The comma stands in one line and the semicolon in two, so the semicolon is taken. The
        // title is then a line of one field and is skipped as a heading.
        QTest::newRow("separator of most lines") << "Tank 7, diesel\n10;20\n30;40\n"
                                                 << QStringList{"10:20", "30:40"} << "";
        // The mark must be removed before the first field is read, or "10" would no longer be a
        // number and the row would pass for a heading.
        QTest::newRow("byte order mark") << "\uFEFF10;20\n" << QStringList{"10:20"} << "";
        QTest::newRow("blanks trimmed") << "  10 ; 20 \n" << QStringList{"10:20"} << "";
        QTest::newRow("quoted fields") << "\"10\";\"20\"\n" << QStringList{"10:20"} << "";
        // The separator, the doubled quotes and the line break all lie inside quoted fields, so
        // this heading is one record of three fields although it fills two lines.
        QTest::newRow("quoted header with separators and a line break")
            << "№;\"Volume; \"\"L\"\"\";\"Sensor\nvalue\"\n1;10;20\n2;30;40\n"
            << QStringList{"10:20", "30:40"} << "";
        QTest::newRow("blank lines anywhere") << "\n10;20\n\n \n30;40\n\n"
                                              << QStringList{"10:20", "30:40"} << "";
        // Empty fields at the end are no extra columns, unlike the fourth column with a number in
        // it further down.
        QTest::newRow("empty fields at the end") << "10;20;;\n" << QStringList{"10:20"} << "";
        QTest::newRow("№ column counted") << "1;10;20\n2;30;40\n" << QStringList{"10:20", "30:40"} << "";
        // The numbers 5 and 9 do not count the rows, yet the file is read: the heading "#" already
        // says what the column is. Without a heading the same column would be refused, as the next
        // cases show.
        QTest::newRow("№ column under its heading not read") << "#;V;X\n5;10;20\n9;30;40\n"
                                                             << QStringList{"10:20", "30:40"} << "";
        // Line numbers: the file's own, blank lines and headings included.
        QTest::newRow("number-like first line is a row")
            << "1500.5;30\n1600;31\n"
            << QStringList{} << "строка 1: объём «1500.5» — не целое число";
        QTest::newRow("third column that does not count rows")
            << "10;20;5\n30;40;6\n"
            << QStringList{} << "строка 1: в первом столбце «10», а не номер строки 1";
        // Two counts meet in this message: the 3 is the line in the file, blank line included, and
        // the 2 is the row number due in the table.
        QTest::newRow("row number out of step")
            << "1;10;20\n\n3;30;40\n"
            << QStringList{} << "строка 3: в первом столбце «3», а не номер строки 2";
        QTest::newRow("extra column") << "V;X\n10;20;comment\n"
                                      << QStringList{} << "строка 2: лишнее значение «comment» в столбце 3";
        QTest::newRow("four columns") << "1;10;20;30\n" << QStringList{} << "строка 1: больше трёх столбцов";
        // The cell's text is put into a message built from placeholders. Filled one after another,
        // the "%2" from the cell would be replaced by the column number.
        QTest::newRow("a cell's own %2 kept")
            << "V;X\n10;20;50%2\n"
            << QStringList{} << "строка 2: лишнее значение «50%2» в столбце 3";
        // The good rows around the faulty one are not taken either: a refusal gives no rows, never
        // a part of the table.
        QTest::newRow("missing value") << "10;20\n30\n50;60\n"
                                       << QStringList{} << "строка 2: нет значения датчика";
        QTest::newRow("missing volume") << "10;20\n;40\n" << QStringList{} << "строка 2: нет объёма";
        QTest::newRow("negative") << "-10;20\n" << QStringList{} << "строка 1: объём «-10»";
        // The comma is part of the number here, because the semicolon separates the fields. The
        // text is quoted as it stands and not read as 10.
        QTest::newRow("decimal comma") << "10,5;20\n" << QStringList{} << "строка 1: объём «10,5»";
        QTest::newRow("thousands blank") << "1 500;20\n" << QStringList{} << "строка 1: объём «1 500»";
        QTest::newRow("above a word")
            << "70000;60\n70005;90\n"
            << QStringList{} << "строка 1: объём 70000 больше 59999 л: такую строку датчик считает пустой";
        QTest::newRow("volume 60000")
            << "0;30\n59999;60\n60000;90\n"
            << QStringList{} << "строка 3: объём 60000 больше 59999 л: такую строку датчик считает пустой";
        QTest::newRow("volume 59999") << "0;30\n59999;60\n" << QStringList{"0:30", "59999:60"} << "";
        // Once a row of numbers has been read, a line of words is a faulty row and no longer a
        // heading.
        QTest::newRow("text after a header") << "V;X\n10;20\nabc;def\n"
                                             << QStringList{} << "строка 3: объём «abc»";
        QTest::newRow("only a header") << "a;b\n" << QStringList{} << "в файле нет строк таблицы";
        QTest::newRow("empty text") << "" << QStringList{} << "в файле нет строк таблицы";
    }

    void csvText() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QFETCH(QString, error);
        // Goes straight to the text reader without a file, so the decoding of bytes plays no part
        // here; utf16TextFromExcel and eightBitCsvStillGivesItsNumbers cover that.
        checkRead(tableFromCsvText(text), expected, error);
    }

    void moreRowsThanASensorHoldsAreRefused_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("ok");
        QTest::newRow("128") << 128 << true;
        QTest::newRow("129") << 129 << false;
        QTest::newRow("300") << 300 << false;
    }

    void moreRowsThanASensorHoldsAreRefused() {
        QFETCH(int, rows);
        QFETCH(bool, ok);
        // The heading must not count towards the limit: 128 rows under it are still accepted.
        QString text = QStringLiteral("Volume;Value\n");
        for (int i = 0; i < rows; ++i)
            text += QStringLiteral("%1;%2\n").arg(i).arg(i + 1);
        const TareFileResult result = tableFromCsvText(text);
        QCOMPARE(result.ok, ok);
        // A refused file leaves the cleared table, which has one row, so 1 is expected and not 0.
        QCOMPARE(result.table.rowCount(), ok ? rows : 1);
        // The message gives the full number of rows, 300 for the last case, so counting has to go
        // on past the limit.
        if (!ok)
            QCOMPARE(result.error,
                     QStringLiteral("в файле строк таблицы: %1, а датчик хранит не более 128").arg(rows));
    }

    void utf16TextFromExcel() {
        const QString file = path(QStringLiteral("unicode.txt"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The byte order mark in front is what tells the reader that this is UTF-16 and in which
        // byte order.
        const QString text = QStringLiteral("\uFEFF№\tОбъём, л\tЗнач. ДУТ\r\n1\t0\t30\r\n2\t40\t412\r\n");
        // size() counts 16-bit units, so the length in bytes is twice that. They are written in
        // the byte order of the machine, which the mark then states.
        out.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        // The file is read in the same scope, so it is closed by hand to get the buffered bytes
        // onto the disk first.
        out.close();
        checkRead(readTareFile(file), {"0:30", "40:412"}, {});
    }

    void csvIsWrittenWithCrLf() {
        // An empty value stays an empty field in text, whereas the .xls export writes 0 for it.
        QCOMPARE(tareCsvText(tableOf({"0:30", "1500:"})), QStringLiteral("0;30\r\n1500;\r\n"));
    }

    void eightBitCsvStillGivesItsNumbers() {
        QFile file(path(QStringLiteral("cp1251.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // These bytes are no valid UTF-8, so the heading may come out garbled. The digits and the
        // semicolon are ASCII and the same in both encodings, and the numbers below have to be
        // read.
        file.write("\xce\xe1\xfa\xb8\xec;\xc7\xed\xe0\xf7\r\n10;20\r\n"); // "Объём;Знач" in Windows-1251
        file.close();
        const TareFileResult result = readTareFile(file.fileName());
        QVERIFY(result.ok);
        QCOMPARE(itemsOf(result.table), QStringList{"10:20"});
    }

    void readErrors_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // "<dir>" makes a folder, "<none>" nothing
        // A real export of 40 rows is the raw material for the damaged workbooks below. It is made
        // once, while the cases are being listed.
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
        // 700 bytes keep the 512 bytes of the document's header and little more, so the file
        // starts like a workbook while what the header points to is gone.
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
        // BIFF8 allows a record at most 8224 bytes of data, so 8225 is the smallest length that
        // breaks the limit.
        QTest::newRow("record one byte too long") << "long-record.xls" << withFirstXfLength(exported, 8225);
        // Not one byte of a ZIP signature, with which both .xlsx and .ods files begin, so only the
        // name claims a workbook.
        QTest::newRow("random bytes xlsx") << "random.xlsx" << QByteArray(3000, '\x5a');
        QTest::newRow("text named ods") << "text.ods" << QByteArray("hello");
        // The length 7 is given because the constructor would otherwise stop at the first zero
        // byte and leave a perfectly good "1;2".
        QTest::newRow("binary csv") << "binary.csv" << QByteArray("1;2\n\0\0\0", 7);
        // The content alone would make a table, but plain text has no signature to know it by, so
        // the extension has to name the format.
        QTest::newRow("unknown extension") << "table.doc" << QByteArray("1;2\n");
        QTest::newRow("no extension") << "table" << QByteArray("1;2\n");
    }

    void readErrors() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString file = path(name);
        // The two marks in angle brackets are orders to the test and never written; any other
        // content, the empty one too, goes into a file.
        if (content == "<dir>") {
            QVERIFY(QDir(m_dir.path()).mkpath(name));
        } else if (content != "<none>") {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        const TareFileResult result = readTareFile(file);
        QVERIFY(!result.ok);
        // The message must name the file, whatever stage the reading failed at.
        QVERIFY2(result.error.contains(name), qPrintable(result.error));
        // Both the count and the table must look untouched. The fault flag is not compared, since
        // these cases mix files that cannot be opened with files whose content is bad.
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
        // The part before the dot with .xls added: for c4.xlsx the export goes to c4.xls, from
        // which ssconvert makes the wanted file.
        const QString xls = exportTable(written.section(u'.', 0, 0) + QStringLiteral(".xls"), table);
        if (!written.endsWith(QStringLiteral(".xls"))) {
            if (!toolAvailable(QStringLiteral("ssconvert")))
                QSKIP("ssconvert (gnumeric) is not installed");
            QVERIFY(ssconvert(xls, path(written)));
        }
        // Renamed only after the conversion, because ssconvert picks its output format by
        // extension. QFile::rename does not replace an existing file, so each new name must be
        // unused.
        QVERIFY(QFile::rename(path(written), path(renamed)));
        const TareFileResult result = readTareFile(path(renamed));
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.table, table);
    }

    void exportKeepsTheChosenName() {
        const QString file = path(QStringLiteral("chosen-name"));
        // The format is passed in because the name has no extension to take it from.
        const Outcome written = writeTareFileAs(file, TareFileFormat::Xls, risingTable(3));
        QVERIFY2(written.ok, qPrintable(written.error));
        // The file has to be at exactly this path, with no .xls added; reading it back then works
        // by content alone.
        QVERIFY(QFileInfo(file).isFile());
        QCOMPARE(readTareFile(file).table, risingTable(3));
    }

    void writeErrors_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TareTable>("table");
        QTest::addColumn<bool>("contentFault"); // the table, not the file, is at fault
        const TareTable good = risingTable(3);
        QTest::newRow("xls in a missing folder") << "nowhere/table.xls" << good << false;
        QTest::newRow("csv in a missing folder") << "nowhere/table.csv" << good << false;
        QTest::newRow("xlsx is read only") << "table.xlsx" << good << false;
        QTest::newRow("ods is read only") << "table.ods" << good << false;
        QTest::newRow("unknown extension") << "written.doc" << good << false;
        // The name belongs to a folder that the test creates first, so the extension is fine and
        // the write itself has to fail.
        QTest::newRow("a folder as the file") << "afolder.xls" << good << false;
        // Both numbers of the second row are well formed and rising; 70000 is refused for its size
        // alone, before a file is made.
        QTest::newRow("a number above 65535") << "big.csv" << tableOf({"10:20", "70000:30"}) << true;
        // No reader takes such a volume back.
        QTest::newRow("a volume of 60000") << "emptymarker.xls" << tableOf({"10:20", "60000:30"}) << true;
    }

    void writeErrors() {
        QFETCH(QString, name);
        QFETCH(TareTable, table);
        QFETCH(bool, contentFault);
        // Run for every case and true as well when the folder is already there. Only "afolder.xls"
        // needs it.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("afolder.xls")));
        const Outcome written = writeTareFile(path(name), table);
        QVERIFY(!written);
        QCOMPARE(written.contentFault, contentFault);
        // Only the last part of the path is looked for, so "nowhere/table.xls" has to be named as
        // table.xls.
        QVERIFY2(written.error.contains(QFileInfo(name).fileName()), qPrintable(written.error));
        // A refused write must leave no file behind, not even an empty one. For the folder case
        // isFile is false because it is still a folder.
        QVERIFY(!QFileInfo(path(name)).isFile());
    }

    void formatByExtension_data() {
        QTest::addColumn<QString>("name");
        // The format is held as an int, so no metatype is needed for the enum and a failed
        // comparison prints two numbers.
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("writable");
        QTest::newRow("xls") << "a.xls" << int(TareFileFormat::Xls) << true;
        QTest::newRow("XLS") << "A.XLS" << int(TareFileFormat::Xls) << true;
        QTest::newRow("xlsx") << "a.Xlsx" << int(TareFileFormat::Xlsx) << false;
        // The dot in the folder name must not be taken for the start of the extension; only the
        // last part of the path counts.
        QTest::newRow("ods") << "dir.v2/a.ODS" << int(TareFileFormat::Ods) << false;
        QTest::newRow("csv") << "a.CSV" << int(TareFileFormat::Csv) << true;
        QTest::newRow("txt") << "a.txt" << int(TareFileFormat::Csv) << true;
        // Only the last extension decides, so a backup copy of a workbook has no known format by
        // its name.
        QTest::newRow("xls.bak") << "a.xls.bak" << int(TareFileFormat::Unknown) << false;
        // A name without a dot has no extension, even when the whole name is "xls".
        QTest::newRow("none") << "xls" << int(TareFileFormat::Unknown) << false;
    }

    void formatByExtension() {
        QFETCH(QString, name);
        QFETCH(int, format);
        QFETCH(bool, writable);
        QCOMPARE(int(tareFileFormat(name)), format);
        // Only .xls and the text formats can be written; .xlsx and .ods are known but read only,
        // and an unknown format is not writable either.
        QCOMPARE(canWriteTareFormat(tareFileFormat(name)), writable);
    }

    void exportNeedsTwoRows() {
        // A default table has one row and falls short, and two rows are enough. The writer does
        // not ask this itself, so a caller that wants the rule has to check before it exports.
        QVERIFY(!hasEnoughRowsForExport(TareTable()));
        QVERIFY(hasEnoughRowsForExport(tableOf({"0:30", "5:31"})));
        QCOMPARE(msg(kTareTooFewRowsMsg), QStringLiteral("В таблице недостаточно записей!"));
    }
};

// The guiless form starts a core application without a display, as nothing here paints. The moc
// include has to come after the class, whose Q_OBJECT stands in this .cpp file.
QTEST_GUILESS_MAIN(TareFilesTest)
#include "tst_tare_files.moc"
