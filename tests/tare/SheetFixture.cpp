#include "SheetFixture.h"

#include "tare/Biff8Writer.h"
#include "tare/Ole2File.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

using namespace orsa::biff8;

namespace {

uint16_t u16(qsizetype value) {
    return static_cast<uint16_t>(value);
}

QStringList textsOf(const QList<FixtureSheet> &sheets) {
    QStringList texts;
    for (const FixtureSheet &sheet : sheets)
        for (const FixtureRow &row : sheet)
            for (const QVariant &cell : row)
                if (cell.typeId() == QMetaType::QString && !texts.contains(cell.toString()))
                    texts.append(cell.toString());
    return texts;
}

void writeCell(RecordStream &out, qsizetype row, qsizetype column, const QVariant &cell,
               const QStringList &texts) {
    switch (cell.typeId()) {
    case QMetaType::QString:
        writeLabelSst(out, u16(row), u16(column), kDefaultCellXf,
                      static_cast<uint32_t>(texts.indexOf(cell.toString())));
        break;
    case QMetaType::Int:
        writeNumber(out, u16(row), u16(column), kDefaultCellXf, static_cast<uint32_t>(cell.toInt()));
        break;
    case QMetaType::Double:
        writeFloat(out, u16(row), u16(column), kDefaultCellXf, cell.toDouble());
        break;
    default:
        break;
    }
}

void writeSheet(RecordStream &out, const FixtureSheet &sheet, const QStringList &texts) {
    writeBof(out, SubstreamType::Worksheet);
    qsizetype columns = 0;
    for (const FixtureRow &row : sheet)
        columns = std::max(columns, row.size());
    writeDimensions(out, static_cast<uint32_t>(sheet.size()), u16(columns));
    for (qsizetype r = 0; r < sheet.size(); ++r)
        for (qsizetype c = 0; c < sheet[r].size(); ++c)
            writeCell(out, r, c, sheet[r][c], texts);
    writeWindow2(out);
    writeEof(out);
}

} // namespace

bool writeFixtureXls(const QString &path, const QList<FixtureSheet> &sheets) {
    const QStringList texts = textsOf(sheets);
    RecordStream out;
    writeBof(out, SubstreamType::Globals);
    writeCodepageUtf16(out);
    writeWindow1(out);
    for (int i = 0; i < 4; ++i)
        writeFont(out, Font{});
    writeStyleXfs(out);
    writeNormalStyle(out);
    QList<qsizetype> positionFields;
    for (qsizetype i = 0; i < sheets.size(); ++i)
        positionFields.append(writeBoundSheet(out, QStringLiteral("Sheet%1").arg(i + 1)));
    writeSst(out, texts);
    writeEof(out);
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        out.patch32(positionFields[i], static_cast<uint32_t>(out.size()));
        writeSheet(out, sheets[i], texts);
    }
    return orsa::writeOle2File(path, QStringLiteral("Workbook"), out.data()).ok;
}

bool writeFixtureXlsx(const QString &path, const QString &rowsXml, const QStringList &sharedStrings) {
    const QString head = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
    const QString main = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    const QString rel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
    const QString package = QStringLiteral("http://schemas.openxmlformats.org/package/2006/");
    const QString type = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.");
    QString strings;
    for (const QString &text : sharedStrings)
        strings += QStringLiteral("<si><t xml:space=\"preserve\">%1</t></si>").arg(text.toHtmlEscaped());
    return writeFixtureZip(
        path,
        {
            {QStringLiteral("[Content_Types].xml"),
             head +
                 QStringLiteral("<Types xmlns=\"%1content-types\">"
                                "<Default Extension=\"rels\" ContentType=\"application/"
                                "vnd.openxmlformats-package.relationships+xml\"/>"
                                "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                                "<Override PartName=\"/xl/workbook.xml\" ContentType=\"%2sheet.main+xml\"/>"
                                "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
                                "ContentType=\"%2worksheet+xml\"/>"
                                "<Override PartName=\"/xl/sharedStrings.xml\" "
                                "ContentType=\"%2sharedStrings+xml\"/></Types>")
                     .arg(package, type)},
            {QStringLiteral("_rels/.rels"),
             head + QStringLiteral("<Relationships xmlns=\"%1relationships\"><Relationship Id=\"rId1\" "
                                   "Type=\"%2/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>")
                        .arg(package, rel)},
            {QStringLiteral("xl/workbook.xml"),
             head + QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"%2\"><sheets>"
                                   "<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")
                        .arg(main, rel)},
            {QStringLiteral("xl/_rels/workbook.xml.rels"),
             head + QStringLiteral(
                        "<Relationships xmlns=\"%1relationships\">"
                        "<Relationship Id=\"rId1\" Type=\"%2/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                        "<Relationship Id=\"rId2\" Type=\"%2/sharedStrings\" Target=\"sharedStrings.xml\"/>"
                        "</Relationships>")
                        .arg(package, rel)},
            {QStringLiteral("xl/sharedStrings.xml"),
             head + QStringLiteral("<sst xmlns=\"%1\" count=\"%2\" uniqueCount=\"%2\">%3</sst>")
                        .arg(main)
                        .arg(sharedStrings.size())
                        .arg(strings)},
            {QStringLiteral("xl/worksheets/sheet1.xml"),
             head + QStringLiteral("<worksheet xmlns=\"%1\"><sheetData>%2</sheetData></worksheet>")
                        .arg(main, rowsXml)},
        });
}

bool writeFixtureOds(const QString &path, const QString &rowsXml) {
    const QString head = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    const QString odf = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:");
    const QString type = QStringLiteral("application/vnd.oasis.opendocument.spreadsheet");
    return writeFixtureZip(
        path, {{QStringLiteral("mimetype"), type},
               {QStringLiteral("META-INF/manifest.xml"),
                head + QStringLiteral(
                           "<manifest:manifest xmlns:manifest=\"%1manifest:1.0\" manifest:version=\"1.2\">"
                           "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"%2\"/>"
                           "<manifest:file-entry manifest:full-path=\"content.xml\" "
                           "manifest:media-type=\"text/xml\"/></manifest:manifest>")
                           .arg(odf, type)},
               {QStringLiteral("content.xml"),
                head + QStringLiteral(
                           "<office:document-content xmlns:office=\"%1office:1.0\" "
                           "xmlns:table=\"%1table:1.0\" xmlns:text=\"%1text:1.0\" office:version=\"1.2\">"
                           "<office:body><office:spreadsheet><table:table table:name=\"Sheet1\">"
                           "<table:table-column table:number-columns-repeated=\"2\"/>%2</table:table>"
                           "</office:spreadsheet></office:body></office:document-content>")
                           .arg(odf, rowsXml)}});
}

bool writeFixtureZip(const QString &path, const QList<QPair<QString, QString>> &parts) {
    // The parts go to python3 as one argument each, name and content alternating; the first is
    // stored uncompressed (an OpenDocument package's mimetype must be).
    QStringList arguments{
        QStringLiteral("-c"),
        QStringLiteral("import sys, zipfile\n"
                       "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                       "    for i in range(2, len(sys.argv), 2):\n"
                       "        method = zipfile.ZIP_STORED if i == 2 else zipfile.ZIP_DEFLATED\n"
                       "        z.writestr(sys.argv[i], sys.argv[i + 1], method)\n"),
        path};
    for (const auto &[name, content] : parts)
        arguments << name << content;
    return runTool(QStringLiteral("python3"), arguments) && QFileInfo(path).size() > 0;
}

bool toolAvailable(const QString &program) {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

bool runTool(const QString &program, const QStringList &arguments, QByteArray *output) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool ssconvert(const QString &source, const QString &target, const QString &exportType) {
    QStringList arguments;
    if (!exportType.isEmpty())
        arguments << QStringLiteral("--export-type=%1").arg(exportType);
    arguments << source << target;
    return runTool(QStringLiteral("ssconvert"), arguments) && QFileInfo(target).size() > 0;
}
