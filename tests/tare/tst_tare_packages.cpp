// The program's own .xlsx and .ods readers (tare/PackageSheet.h) on packages written part by part:
// each table as they read it, and the same table, or the same refusal, as the programs read from the
// same file (readTareFile, through the workbook reader process): with liborcus where the build has
// it, so that both paths are held to one result, and through these readers where it has not.

#include "SheetFixture.h"
#include "tare/PackageSheet.h"
#include "tare/TareFile.h"
#include "tare/ZipPackage.h"
#include "tests/support/TareTables.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace orsa;
using orsa::testing::itemsOf;

namespace {

// The cells hold indexes 0 and 1 into the shared strings, not the headings themselves. A case that
// passes its own strings along with these headings must therefore keep "V" and "X" as the first
// two and start its cell texts at index 2.
const QString kHeadings =
    QStringLiteral(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>)");

// Rows of two numbers each from spreadsheet row `from` on: {{10, 20}, {30, 40}}.
QString numberRows(const QList<QPair<int, int>> &rows, int from = 2) {
    // QString::arg replaces each occurrence of the lowest marker, so one arg(from) fills the row
    // number and both cell references. With from = 2 the row gets r="2" and the cells A2 and B2.
    QString xml;
    for (const auto &[volume, value] : rows) {
        xml += QStringLiteral(R"(<row r="%1"><c r="A%1"><v>%2</v></c><c r="B%1"><v>%3</v></c></row>)")
                   .arg(from)
                   .arg(volume)
                   .arg(value);
        ++from;
    }
    return xml;
}

// The same table twice: as numbers to build a sheet from and, below, as the "volume:value" items
// that itemsOf gives for the table read. A change to one needs the same change to the other.
const QList<QPair<int, int>> kTwoRows{{10, 20}, {30, 40}};
const QStringList kTwoItems{"10:20", "30:40"};

// Works on its own copy of the list, so the caller must assign the result back for the part to go.
// A name that is not in the list changes nothing and raises no failure.
QList<FixturePart> without(QList<FixturePart> parts, const QString &name) {
    parts.removeIf([&](const FixturePart &part) { return part.name == name; });
    return parts;
}

// Returns a reference into the list, for editing a part in place. It must not be used after the
// list grows or shrinks, since the parts may move. The name has to be in the list: running past
// the loop is undefined behaviour, not a test failure.
FixturePart &partNamed(QList<FixturePart> &parts, const QString &name) {
    for (FixturePart &part : parts)
        if (part.name == name)
            return part;
    Q_UNREACHABLE();
}

// The strings become the shared string table, which cells of type "s" index from 0. The default
// pair serves kHeadings.
QByteArray xlsx(const QString &rows, const QStringList &strings = {"V", "X"}) {
    return fixtureZip(fixtureXlsxParts(rows, strings));
}

// An .xlsx package whose parts pass through change first.
template <typename Change>
QByteArray xlsxWith(const QString &rows, Change change, const QStringList &strings = {"V", "X"}) {
    // The change gets the list by reference before anything is packed, so it can edit a part's
    // bytes, set how its zip record is written, or add and drop parts.
    QList<FixturePart> parts = fixtureXlsxParts(rows, strings);
    change(parts);
    return fixtureZip(parts);
}

// A complete sheet part for packages that need a second one. Its cells share the workbook's one
// string table, so kHeadings works here too.
QByteArray worksheet(const QString &rows) {
    return QStringLiteral("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                          "<sheetData>%1</sheetData></worksheet>")
        .arg(rows)
        .toUtf8();
}

// The repeat attribute is written from 2 on. A count of 1 gives a plain row, which is how an
// unrepeated row is stored.
QString odsRow(const QString &cells, int repeated = 1) {
    return repeated > 1
               ? QStringLiteral("<table:table-row table:number-rows-repeated=\"%1\">%2</table:table-row>")
                     .arg(repeated)
                     .arg(cells)
               : QStringLiteral("<table:table-row>%1</table:table-row>").arg(cells);
}

// The number stands in the office:value attribute alone, with no text:p beside it, so a reader
// that took the displayed text would find this cell empty.
QString odsFloat(int value) {
    return QStringLiteral(R"(<table:table-cell office:value-type="float" office:value="%1"/>)").arg(value);
}

// The paragraph goes in as markup, unescaped. This lets a case pass elements such as text:s or
// text:span, but it also means that the argument must be well-formed XML.
QString odsString(const QString &paragraph) {
    return QStringLiteral(
               R"(<table:table-cell office:value-type="string"><text:p>%1</text:p></table:table-cell>)")
        .arg(paragraph);
}

QString odsHeadings() {
    return odsRow(odsString(QStringLiteral("V")) + odsString(QStringLiteral("X")));
}

QString odsNumbers(const QList<QPair<int, int>> &rows) {
    QString xml;
    for (const auto &[volume, value] : rows)
        xml += odsRow(odsFloat(volume) + odsFloat(value));
    return xml;
}

// Each string holds the rows of one table, in the order of the sheets. An empty list gives a
// package with its content part but without a table.
QByteArray ods(const QStringList &tables) {
    return fixtureZip(fixtureOdsParts(tables));
}

template <typename Change> QByteArray odsWith(const QStringList &tables, Change change) {
    QList<FixturePart> parts = fixtureOdsParts(tables);
    change(parts);
    return fixtureZip(parts);
}

// A file that cannot be opened comes back as an empty array, since a data function has no good way
// to fail for one row. read() checks for that before it uses the package.
QByteArray testData(const QString &name) {
    QFile file(QStringLiteral(ORSA_TARE_TEST_DATA "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Builds packages in memory, writes each to a shared temporary directory and reads it back. For
// each case read() first holds the package reader to the expected table or refusal, then holds
// readTareFile to what the package reader gave, so the second check is between the two paths. The
// other tests cover the choice of format by content and the lookup of single zip members. The
// cases of read() use different file names because they all write into the one directory.
class TarePackagesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Qt Test runs this before the other tests and skips them if it fails, so they can write to
    // the directory without checking it again.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // name: the file's name, whose extension names the reader; expected: the table read, or error a
    // part of the refusal; asProgram: the programs read the same (false where liborcus, which the
    // Linux programs use, reads it otherwise: said at the case).
    void read_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("package");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("asProgram");

        // Tags and file names are plain ASCII, while the refusals are Russian and have to be
        // decoded as UTF-8. An empty error means that the table must be read.
        const auto add = [](const char *tag, const char *name, const QByteArray &package,
                            const QStringList &expected, const char *error, bool asProgram = true) {
            QTest::newRow(tag) << QString::fromLatin1(name) << package << expected << QString::fromUtf8(error)
                               << asProgram;
        };

        // .xlsx: the ways a cell holds its text or number.
        add("xlsx: numbers under shared string headings", "numbers.xlsx",
            xlsx(kHeadings + numberRows(kTwoRows)), kTwoItems, "");
        // Indexes 2 and 3 point past the headings to " 10" and "20 ". The blanks around a number
        // are dropped, so the row reads as 10:20.
        add("xlsx: numbers as shared strings", "shared.xlsx",
            xlsx(kHeadings + R"(<row r="2"><c r="A2" t="s"><v>2</v></c><c r="B2" t="s"><v>3</v></c></row>)",
                 {"V", "X", " 10", "20 "}),
            {"10:20"}, "");
        // The second cell holds its text in two runs, "2" and "0", which must be joined to 20.
        // Taking just the first run would give 2.
        add("xlsx: inline strings", "inline.xlsx",
            xlsx(kHeadings + R"(<row r="2"><c r="A2" t="inlineStr"><is><t>10</t></is></c>)"
                             R"(<c r="B2" t="inlineStr"><is><r><t>2</t></r><r><t>0</t></r></is></c></row>)"),
            {"10:20"}, "");
        add("xlsx: shared string in runs, without its phonetic guide", "runs.xlsx",
            xlsxWith(kHeadings + R"(<row r="2"><c r="A2" t="s"><v>2</v></c><c r="B2"><v>20</v></c></row>)",
                     [](QList<FixturePart> &parts) {
                         // The new entry becomes index 2, the one that A2 refers to. Its runs join
                         // to "10"; if the text of the phonetic element rPh were taken along, the
                         // volume would come out as 109.
                         QByteArray &sst = partNamed(parts, QStringLiteral("xl/sharedStrings.xml")).content;
                         sst.replace("</sst>", "<si><r><rPr><b/></rPr><t>1</t></r><r><t>0</t></r>"
                                               "<rPh sb=\"0\" eb=\"1\"><t>9</t></rPh></si></sst>");
                     }),
            {"10:20"}, "");
        // Without r attributes a cell's place follows from its order: each cell is one column on
        // from the last and each row is one row down.
        add("xlsx: cells and rows without references", "norefs.xlsx",
            xlsx(R"(<row><c t="s"><v>0</v></c><c t="s"><v>1</v></c></row>)"
                 R"(<row><c><v>10</v></c><c><v>20</v></c></row><row><c><v>30</v></c><c><v>40</v></c></row>)"),
            kTwoItems, "");
        // C2 and A3 exist but hold nothing, and row 4 is absent altogether. An empty cell beside
        // the table is no extra value, and a blank row does not end the table, so row 5 still
        // supplies 30:40.
        add("xlsx: empty cells and a blank row", "gaps.xlsx",
            xlsx(kHeadings + R"(<row r="2"><c r="A2"><v>10</v></c><c r="B2"><v>20</v></c><c r="C2"/></row>)" +
                 R"(<row r="3"><c r="A3"/></row>)" + numberRows({{30, 40}}, 5)),
            kTwoItems, "");
        // The text is refused as it stands, neither rounded to 10 nor read as 105. The message
        // counts spreadsheet rows, so the first row under the headings is row 2.
        add("xlsx: decimal comma as text", "comma.xlsx",
            xlsx(kHeadings + R"(<row r="2"><c r="A2" t="s"><v>2</v></c><c r="B2"><v>20</v></c></row>)",
                 {"V", "X", "10,5"}),
            {}, "строка 2: объём «10,5»");
        // C3 is empty and D3 holds 7. The whole file is refused for it, although A3 and B3 would
        // make a good row, and the message names the column by its number.
        add("xlsx: a number beside the table", "beside.xlsx",
            xlsx(kHeadings + numberRows({{10, 20}}) +
                 R"(<row r="3"><c r="A3"><v>30</v></c>)"
                 R"(<c r="B3"><v>40</v></c><c r="D3"><v>7</v></c></row>)"),
            {}, "строка 3: лишнее значение «7» в столбце 4");
        // The № heading marks the first column as row numbers, so the volumes come from B and the
        // values from C. Read from the first two columns, the table would wrongly be 1:10, 2:30.
        add("xlsx: three columns under a № heading", "numbered.xlsx",
            xlsx(
                R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c></row>)"
                R"(<row r="2"><c r="A2"><v>1</v></c><c r="B2"><v>10</v></c><c r="C2"><v>20</v></c></row>)"
                R"(<row r="3"><c r="A3"><v>2</v></c><c r="B3"><v>30</v></c><c r="C3"><v>40</v></c></row>)",
                {"№", "V", "X"}),
            kTwoItems, "");
        // The stored 1 stands for true here. It has to turn into the word TRUE and be refused;
        // taken as a number it would pass unnoticed as a volume of 1.
        add("xlsx: boolean", "boolean.xlsx",
            xlsx(kHeadings + R"(<row r="2"><c r="A2" t="b"><v>1</v></c><c r="B2"><v>20</v></c></row>)"), {},
            "строка 2: объём «TRUE»");
        // An error cell gets a refusal of its own, which quotes the error and names the column,
        // instead of the one for a text that is no number.
        add("xlsx: error value", "error.xlsx",
            xlsx(kHeadings + R"(<row r="2"><c r="A2" t="e"><v>#N/A</v></c><c r="B2"><v>20</v></c></row>)"),
            {}, "строка 2: ошибка «#N/A» в столбце 1");
        // The result comes from v and the formula in f is left alone. A cell of type "str" keeps
        // its text directly in v, not as an index into the shared strings, so the 20 is the value
        // itself.
        add("xlsx: formulas with their results", "formula.xlsx",
            xlsx(kHeadings + R"(<row r="2"><c r="A2"><f>5+5</f><v>10</v></c>)"
                             R"(<c r="B2" t="str"><f>"2"&amp;"0"</f><v>20</v></c></row>)"),
            {"10:20"}, "");
        // The count in the refusal leaves out the heading row: the sheet has 130 rows, of which
        // 129 belong to the table. The file is refused, not cut to the rows that would fit.
        add("xlsx: 129 rows", "long.xlsx", xlsx(kHeadings + numberRows(QList<QPair<int, int>>(129, {5, 6}))),
            {}, "в файле строк таблицы: 129");
        // The workbook's first sheet is the one it lists first, whatever its part is called.
        add("xlsx: a sheet that is not the first is not read", "order.xlsx",
            xlsxWith(kHeadings + R"(<row r="2"><c r="A2" t="s"><v>2</v></c></row>)",
                     [](QList<FixturePart> &parts) {
                         // A sheet is tied together in three places: the workbook lists it with a
                         // relationship id, the relationships map that id to a part, and the
                         // content types declare the part. Here the new sheet is listed ahead of
                         // Sheet1, whose "abc" volume would cause a refusal if sheet1.xml were
                         // read instead.
                         QByteArray &workbook = partNamed(parts, QStringLiteral("xl/workbook.xml")).content;
                         workbook.replace(
                             "<sheet name=\"Sheet1\"",
                             "<sheet name=\"Table\" sheetId=\"2\" r:id=\"rId3\"/><sheet name=\"Sheet1\"");
                         QByteArray &rels =
                             partNamed(parts, QStringLiteral("xl/_rels/workbook.xml.rels")).content;
                         rels.replace("</Relationships>",
                                      "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/"
                                      "officeDocument/2006/relationships/worksheet\" "
                                      "Target=\"worksheets/table.xml\"/></Relationships>");
                         QByteArray &types = partNamed(parts, QStringLiteral("[Content_Types].xml")).content;
                         types.replace("</Types>",
                                       "<Override PartName=\"/xl/worksheets/table.xml\" "
                                       "ContentType=\"application/vnd.openxmlformats-officedocument."
                                       "spreadsheetml.worksheet+xml\"/></Types>");
                         // Appending comes last because it may move the list's parts, which would
                         // leave the references taken above dangling.
                         parts.append({QStringLiteral("xl/worksheets/table.xml"),
                                       worksheet(kHeadings + numberRows(kTwoRows))});
                     },
                     {"V", "X", "abc"}),
            kTwoItems, "");
        add("xlsx: a target through ..", "dots.xlsx",
            xlsxWith(kHeadings + numberRows(kTwoRows),
                     [](QList<FixturePart> &parts) {
                         // A target is relative to the folder of the workbook part, xl. From there
                         // ".." leads to the package's root, and the path comes out as
                         // xl/worksheets/sheet1.xml, the name under which the part is stored.
                         partNamed(parts, QStringLiteral("xl/_rels/workbook.xml.rels"))
                             .content.replace("Target=\"worksheets/sheet1.xml\"",
                                              "Target=\"../xl/worksheets/sheet1.xml\"");
                     }),
            kTwoItems, "");
        // liborcus 0.17 finds no cells behind a target from the package's root.
        add("xlsx: a target from the root", "root.xlsx",
            xlsxWith(kHeadings + numberRows(kTwoRows),
                     [](QList<FixturePart> &parts) {
                         // The leading slash makes the target start at the package's root, not at
                         // xl. Joined to xl like a relative one, it would name
                         // xl/xl/worksheets/sheet1.xml, which is not there.
                         partNamed(parts, QStringLiteral("xl/_rels/workbook.xml.rels"))
                             .content.replace("Target=\"worksheets/sheet1.xml\"",
                                              "Target=\"/xl/worksheets/sheet1.xml\"");
                     }),
            kTwoItems, "", false);
        add("xlsx: no sheet", "nosheet.xlsx",
            xlsxWith(kHeadings,
                     [](QList<FixturePart> &parts) {
                         QByteArray &workbook = partNamed(parts, QStringLiteral("xl/workbook.xml")).content;
                         // The workbook is cut at its sheet list and closed again with an empty
                         // one. The XML stays well-formed, so the refusal is for the lack of
                         // sheets and not for damage.
                         workbook = workbook.left(workbook.indexOf("<sheets>")) + "<sheets/></workbook>";
                     }),
            {}, "в книге нет ни одного листа");
        add("xlsx: the first sheet's part missing", "missing.xlsx",
            xlsxWith(kHeadings + numberRows(kTwoRows),
                     [](QList<FixturePart> &parts) {
                         // The workbook and its relationships still name the part, so the package
                         // opens and the failure shows only when the first sheet is fetched.
                         parts = without(parts, QStringLiteral("xl/worksheets/sheet1.xml"));
                     }),
            {}, "первый лист не удаётся прочитать");
        // liborcus adds its own (English) words on what is wrong.
        add("xlsx: damaged sheet XML", "badxml.xlsx",
            xlsxWith(kHeadings + numberRows(kTwoRows),
                     [](QList<FixturePart> &parts) {
                         // The cut leaves the root element unclosed. The file is refused as a
                         // whole, whatever rows could be read before the break.
                         partNamed(parts, QStringLiteral("xl/worksheets/sheet1.xml")).content.chop(20);
                     }),
            {}, "это не электронная таблица этого типа или она повреждена");

        // The package around the parts.
        const QByteArray good = xlsx(kHeadings + numberRows(kTwoRows));
        // The zip directory and its end record stand at the end of a package, so the first half
        // has lost both.
        add("package cut short", "short.xlsx", good.left(good.size() / 2), {},
            "пакет повреждён: записи о размерах не сходятся с файлом");
        // The end record takes 22 bytes when it carries no comment. Without its last 10 it is
        // incomplete, though the members in front of it are whole.
        add("package without its end record", "noend.xlsx", good.chopped(10), {},
            "пакет повреждён: записи о размерах не сходятся с файлом");
        // Long enough to hold an end record, but one byte repeated throughout, so there is no
        // signature to find.
        add("no zip package", "random.xlsx", QByteArray(3000, '\x5a'), {},
            "пакет повреждён: записи о размерах не сходятся с файлом");
        // 65 MiB of zeros pack into 64 KiB: refused by the size its record gives, before unpacking.
        add("zip bomb", "bomb.xlsx",
            xlsxWith(kHeadings + numberRows(kTwoRows),
                     [](QList<FixturePart> &parts) {
                         // No sheet refers to this part and the table itself is good. The package
                         // is refused all the same, because the sizes are checked for the package
                         // as a whole when it is opened.
                         parts.append({QStringLiteral("xl/media/zeros.bin"), QByteArray(65 << 20, '\0')});
                     }),
            {}, "пакет повреждён: записи о размерах не сходятся с файлом");
        // liborcus asked for 1.9 GB on this 5 KB package (found by fuzz_tare_xlsx).
        add("package claiming a huge part", "huge.xlsx", testData(QStringLiteral("orcus-huge-part.xlsx")), {},
            "пакет повреждён: записи о размерах не сходятся с файлом");
        add("member unpacking to more than its record says", "liar.xlsx",
            xlsxWith(kHeadings + numberRows(kTwoRows),
                     [](QList<FixturePart> &parts) {
                         FixturePart &sheet = partNamed(parts, QStringLiteral("xl/worksheets/sheet1.xml"));
                         // Spaces ahead of sheetData mean nothing in XML, so the sheet would read
                         // normally if all 4 MiB were unpacked. The package opens, since its
                         // claimed 1000 bytes look harmless, and the refusal comes when the member
                         // yields more than that.
                         sheet.content.replace("<sheetData>", QByteArray(4 << 20, ' ') + "<sheetData>");
                         sheet.claimedSize = 1000;
                     }),
            {}, "первый лист не удаётся прочитать");
        add("unknown method", "method.xlsx",
            xlsxWith(kHeadings + numberRows(kTwoRows),
                     [](QList<FixturePart> &parts) {
                         // The records still agree with the file, so the package opens. The sheet
                         // fails when it is fetched, because its method is neither of the two that
                         // members() covers, stored and deflated.
                         partNamed(parts, QStringLiteral("xl/worksheets/sheet1.xml")).method = 14;
                     }),
            {}, "первый лист не удаётся прочитать");
        // libgsf, with which the Linux programs open the package, looks at neither the encryption
        // flag nor the CRC: the parts here are plain, so it reads the table.
        add("encrypted member", "encrypted.xlsx",
            xlsxWith(kHeadings + numberRows(kTwoRows),
                     [](QList<FixturePart> &parts) {
                         // Bit 0 of a member's flags marks it as encrypted. The package reader
                         // goes by the flag and does not look whether the bytes happen to be
                         // plain.
                         partNamed(parts, QStringLiteral("xl/worksheets/sheet1.xml")).flags = 1;
                     }),
            {}, "первый лист не удаётся прочитать", false);
        add("wrong CRC", "crc.xlsx",
            xlsxWith(kHeadings + numberRows(kTwoRows),
                     [](QList<FixturePart> &parts) {
                         // The sheet's bytes are intact and only the recorded checksum differs, so
                         // this refusal shows that the package reader compares the two.
                         partNamed(parts, QStringLiteral("xl/worksheets/sheet1.xml")).wrongCrc = true;
                     }),
            {}, "первый лист не удаётся прочитать", false);

        // .ods
        add("ods: floats under string headings", "floats.ods", ods({odsHeadings() + odsNumbers(kTwoRows)}),
            kTwoItems, "");
        // One cell element stands for both columns, so its 15 is the volume and the value alike.
        add("ods: repeated columns", "columns.ods",
            ods({odsHeadings() +
                 odsRow(
                     R"(<table:table-cell table:number-columns-repeated="2" office:value-type="float" office:value="15"/>)")}),
            {"15:15"}, "");
        // liborcus 0.17 reads a repeated row with values once.
        add("ods: repeated rows", "rows.ods", ods({odsHeadings() + odsRow(odsFloat(10) + odsFloat(20), 3)}),
            {"10:20", "10:20", "10:20"}, "", false);
        // As office suites save a sheet: empty rows and cells repeated to its end.
        add("ods: empty rows and cells repeated to the sheet's end", "tail.ods",
            ods({odsHeadings() +
                 odsRow(odsFloat(10) + odsFloat(20) +
                        R"(<table:table-cell table:number-columns-repeated="16382"/>)") +
                 odsRow(R"(<table:table-cell table:number-columns-repeated="16384"/>)", 1048570)}),
            {"10:20"}, "");
        // More cells than a sheet the import reads holds; liborcus reads the row once.
        add("ods: repeated rows past a sheet's end", "pastend.ods",
            ods({odsHeadings() + odsRow(odsFloat(10) + odsFloat(20), 2000000)}), {},
            "первый лист не удаётся прочитать", false);
        // The cell shows "1 500", a text that is no number (as a text file's "1 500" is none);
        // liborcus 0.17 leaves out the space and reads 1500.
        add("ods: spaces as elements", "spaces.ods",
            ods({odsHeadings() + odsRow(odsString(QStringLiteral("1<text:s/>500")) + odsFloat(20))}), {},
            "строка 2: объём «1 500»", false);
        // The same refusal as for the .xlsx case with this text, so the rule does not depend on
        // the format.
        add("ods: decimal comma as text", "comma.ods",
            ods({odsHeadings() + odsRow(odsString(QStringLiteral("10,5")) + odsFloat(20))}), {},
            "строка 2: объём «10,5»");
        // A span splits the paragraph's text into "1" and "0", which have to be joined again. The
        // numbers are stored as strings here and are accepted as such.
        add("ods: text in spans", "spans.ods",
            ods({odsHeadings() + odsRow(odsString(QStringLiteral("<text:span>1</text:span>0")) +
                                        odsString(QStringLiteral("20")))}),
            {"10:20"}, "");
        // The second table has "abc" for a volume and would bring a refusal if its rows were read
        // as well.
        add("ods: only the first table", "tables.ods",
            ods({odsHeadings() + odsNumbers(kTwoRows),
                 odsHeadings() + odsRow(odsString(QStringLiteral("abc")))}),
            kTwoItems, "");
        // The cell carries the formula, the result and the displayed text. The 10 is to be counted
        // once, not joined with its paragraph to 1010.
        add("ods: formula with its result", "formula.ods",
            ods({odsHeadings() +
                 odsRow(
                     R"(<table:table-cell table:formula="of:=5+5" office:value-type="float" office:value="10">)"
                     R"(<text:p>10</text:p></table:table-cell>)" +
                     odsFloat(20))}),
            {"10:20"}, "");
        // A date counts as its number of days from 30 December 1899, the usual day zero of
        // spreadsheets. 31 December is 1, 1 January 1900 is 2, and so 9 January is 10.
        add("ods: a date", "date.ods",
            ods({odsHeadings() +
                 odsRow(R"(<table:table-cell office:value-type="date" office:date-value="1900-01-09">)"
                        R"(<text:p>09.01.1900</text:p></table:table-cell>)" +
                        odsFloat(20))}),
            {"10:20"}, "");
        // The content part is present and well-formed, so this gives the same refusal as a
        // workbook with an empty sheet list.
        add("ods: no table", "notable.ods", ods({}), {}, "в книге нет ни одного листа");
        // The Linux programs find no content.xml as the end of a read.
        add("ods: no content", "nocontent.ods",
            odsWith({odsHeadings()},
                    [](QList<FixturePart> &parts) { parts = without(parts, QStringLiteral("content.xml")); }),
            {}, "это не электронная таблица этого типа или она повреждена", false);
    }

    // The package reader is judged against the data row, and the programs' path then against the
    // package reader. A case with asProgram false stops after the first half.
    void read() {
        QFETCH(QString, name);
        QFETCH(QByteArray, package);
        QFETCH(QStringList, expected);
        QFETCH(QString, error);
        QFETCH(bool, asProgram);
        // Catches a test data file that could not be opened. Its empty array might otherwise pass
        // for the damaged package which that case expects to be refused.
        QVERIFY(!package.isEmpty());
        const QString file = m_dir.filePath(name);
        QVERIFY(writeFixtureFile(file, package));

        // The file's name chooses the format here, so the names in read_data must carry the right
        // extension. contentDecidesFormat covers names that mislead.
        const TareFileResult own = readPackageTable(file, tareFileFormat(file));
        if (error.isEmpty()) {
            QVERIFY2(own.ok, qPrintable(own.error));
            QCOMPARE(itemsOf(own.table), expected);
        } else {
            QVERIFY(!own.ok);
            // The data rows give just the telling part of a refusal, so it is searched for and not
            // compared whole.
            QVERIFY2(own.error.contains(error), qPrintable(own.error));
        }

        // The programs put the file's name in front of a refusal, which the package reader leaves
        // out; the comparison below adds it.
        const TareFileResult program = readTareFile(file);
        if (!asProgram)
            return;
        // liborcus may add its own words to a refusal.
        QVERIFY2(own.ok ? program.error.isEmpty()
                        : program.error.startsWith(name + QStringLiteral(": ") + own.error),
                 qPrintable(program.error));
        // Beyond success or failure, both paths have to agree on contentFault, the row counts and
        // the table. This holds for refusals too, so neither path may leave rows behind that the
        // other does not.
        QCOMPARE(program.ok, own.ok);
        QCOMPARE(program.contentFault, own.contentFault);
        QCOMPARE(itemsOf(program.table), itemsOf(own.table));
        QCOMPARE(program.fileRows, own.fileRows);
        QCOMPARE(program.rowsRead, own.rowsRead);
    }

    // A package is read as what it holds, whatever its name says.
    void contentDecidesFormat_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("package");
        QTest::addColumn<int>("format");
        // Both packages hold the same two rows, so one expected table serves all the cases,
        // whichever format is recognised.
        const QByteArray book = xlsx(kHeadings + numberRows(kTwoRows));
        const QByteArray sheet = ods({odsHeadings() + odsNumbers(kTwoRows)});
        QTest::newRow("xlsx named .ods") << "book.ods" << book << int(TareFileFormat::Xlsx);
        QTest::newRow("xlsx named .xls") << "book.xls" << book << int(TareFileFormat::Xlsx);
        QTest::newRow("ods named .xlsx") << "sheet.xlsx" << sheet << int(TareFileFormat::Ods);
        QTest::newRow("ods without extension") << "sheet" << sheet << int(TareFileFormat::Ods);
    }

    // Checks the decision twice: packageFormat on the opened package, which never sees a name, and
    // then readTareFile on a file whose name says something else or nothing.
    void contentDecidesFormat() {
        QFETCH(QString, name);
        QFETCH(QByteArray, package);
        QFETCH(int, format);
        const std::optional<ZipPackage> zip = ZipPackage::fromBytes(package);
        QVERIFY(zip);
        QCOMPARE(int(packageFormat(*zip)), format);
        const QString file = m_dir.filePath(name);
        QVERIFY(writeFixtureFile(file, package));
        const TareFileResult result = readTareFile(file);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(itemsOf(result.table), kTwoItems);
    }

    // The members as stored, each checked: stored and deflated, names looked up exactly and then
    // regardless of case.
    void members() {
        const QByteArray text("a table, a table, a table");
        const std::optional<ZipPackage> zip = ZipPackage::fromBytes(fixtureZip(
            {{QStringLiteral("stored.txt"), text, true}, {QStringLiteral("Dir/Packed.xml"), text}}));
        QVERIFY(zip);
        QCOMPARE(zip->member("stored.txt"), std::optional<QByteArray>(text));
        QCOMPARE(zip->member("Dir/Packed.xml"), std::optional<QByteArray>(text));
        // No member has exactly this name, so the lookup falls back to comparing without regard to
        // case.
        QCOMPARE(zip->member("dir/packed.XML"), std::optional<QByteArray>(text));
        // The folder is part of a member's name, so the bare file name finds nothing.
        QVERIFY(!zip->member("packed.xml"));
        // Begins with the signature of a zip member but has no directory or end record, so the
        // opening bytes alone do not make a package.
        QVERIFY(!ZipPackage::fromBytes(QByteArray("PK\x03\x04 not a package")));
    }
};

// Supplies a QCoreApplication and no GUI, so the tests can run without a display.
QTEST_GUILESS_MAIN(TarePackagesTest)
#include "tst_tare_packages.moc"
