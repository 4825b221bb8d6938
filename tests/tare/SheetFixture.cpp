/*
 * Builds spreadsheet files for tests straight from cells or XML text, so a test controls the bytes
 * down to single header fields. An .xls goes through the BIFF8 record writer into one workbook
 * stream, which is then wrapped in an OLE2 file. For .xlsx and .ods, a list of parts is made
 * first, fixtureZip() packs it in memory and writeFixtureFile() puts it on disk; a test may change
 * the parts between those steps. Nothing is kept between calls. The last functions run outside
 * programs and wait for them.
 */
#include "SheetFixture.h"

#include "tare/Biff8Writer.h"
#include "tare/Ole2File.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <zlib.h>

using namespace orsa::biff8;

namespace {

// The cast drops higher bits without a word: index 65535 still fits, 65536 would become 0.
// Fixtures have to stay within that range.
uint16_t u16(qsizetype value) {
    return static_cast<uint16_t>(value);
}

// Gathers each distinct text once, over all sheets, in order of first appearance. A text's
// position here is the index its cells carry: rows {"a", "b"} and {"a"} give [a, b], and the third
// cell refers to 0.
QStringList textsOf(const QList<FixtureSheet> &sheets) {
    QStringList texts;
    for (const FixtureSheet &sheet : sheets)
        for (const FixtureRow &row : sheet)
            for (const QVariant &cell : row)
                if (cell.typeId() == QMetaType::QString && !texts.contains(cell.toString()))
                    texts.append(cell.toString());
    return texts;
}

// The variant's type picks the record. The texts must be the list textsOf() made from the same
// sheets, otherwise indexOf() gives -1 and the cell refers to no entry.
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
    // An invalid QVariant lands here and leaves a gap in the row. So does any other type, such as
    // a bool or a 64-bit integer: convert it to int, double or QString first.
    default:
        break;
    }
}

void writeSheet(RecordStream &out, const FixtureSheet &sheet, const QStringList &texts) {
    writeBof(out, SubstreamType::Worksheet);
    // Rows may differ in length, so the widest one sets the column count: rows of 3 and 1 cells
    // are declared as 2 rows by 3 columns.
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

// Writes the globals first, then one substream per sheet, all into one buffer. The globals must
// name each sheet's position before the sheets exist, so those fields are filled in afterwards.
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
    // Where in the stream each sheet's position field lies, in sheet order, for the patching
    // below.
    QList<qsizetype> positionFields;
    for (qsizetype i = 0; i < sheets.size(); ++i)
        positionFields.append(writeBoundSheet(out, QStringLiteral("Sheet%1").arg(i + 1)));
    // Written in the order of texts, since the cells refer to entries by index.
    writeSst(out, texts);
    writeEof(out);
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        // Must come before writeSheet(): at this moment the stream's size is exactly the offset at
        // which the sheet's first record will start.
        out.patch32(positionFields[i], static_cast<uint32_t>(out.size()));
        writeSheet(out, sheets[i], texts);
    }
    return orsa::writeOle2File(path, QStringLiteral("Workbook"), out.data()).ok;
}

namespace {

// Low byte first, as zip records need it: 0x0403 becomes 03 04. Bits above the sixteenth are
// dropped.
void put16(QByteArray &out, uint32_t value) {
    out.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
}

void put32(QByteArray &out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Raw deflate data (no zlib header), as a zip member holds it.
QByteArray deflated(const QByteArray &content) {
    z_stream stream{};
    // The negative window size is what makes zlib leave out its header and trailer.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The bound depends on the settings above, so it is asked for after the initialisation. With
    // that much room a single deflate() call with Z_FINISH completes the stream.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(content.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(content.constData()));
    stream.avail_in = uInt(content.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    // The buffer was sized for the worst case; only total_out bytes of it were filled.
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

} // namespace

// Two buffers grow side by side: member headers with their data in one, central directory records
// in the other, which is appended once all offsets are known. Damage asked for by a part changes
// only what the records say; the data stays properly packed.
QByteArray fixtureZip(const QList<FixturePart> &parts) {
    QByteArray out;
    QByteArray directory;
    for (const FixturePart &part : parts) {
        const QByteArray name = part.name.toUtf8();
        const QByteArray data = part.stored ? part.content : deflated(part.content);
        // The checksum covers the unpacked content, even for a deflated member. Flipping its
        // lowest bit guarantees a mismatch.
        const uint32_t crc =
            uint32_t(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(part.content.constData()),
                           uInt(part.content.size()))) ^
            (part.wrongCrc ? 1u : 0u);
        // Affects the record only: a part with method 12 and stored false still holds deflated
        // bytes. Negative means no override, so 0 can be claimed here and as a size.
        const int method = part.method >= 0 ? part.method : part.stored ? 0 : 8;
        const qint64 size = part.claimedSize >= 0 ? part.claimedSize : part.content.size();
        // Taken before the member's header is appended, because the directory must point at that
        // header; the first member gets 0.
        const uint32_t offset = uint32_t(out.size());
        // Version 2.0, UTF-8 names (bit 11), the method, a fixed time, the sizes.
        const auto common = [&](QByteArray &record) {
            put16(record, 20);
            put16(record, 0x0800u | part.flags);
            put16(record, uint32_t(method));
            put16(record, 0);
            // The date, 1 January 1980: day 1 plus month 1 shifted by five bits, 1 + 32 = 0x21.
            // Being fixed, it keeps the package free of the time of the run.
            put16(record, 0x21);
            put32(record, crc);
            put32(record, uint32_t(data.size()));
            put32(record, uint32_t(size));
            // Counted in UTF-8 bytes, which exceeds the number of characters for a non-Latin name.
            put16(record, uint32_t(name.size()));
            put16(record, 0);
        };
        out.append("PK\x03\x04", 4);
        common(out);
        out.append(name).append(data);
        directory.append("PK\x01\x02", 4);
        // A directory record has one version field more than a local header, ahead of the fields
        // they share.
        put16(directory, 20);
        common(directory);
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, offset);
        directory.append(name);
    }
    // Read before the directory is appended, as the end record needs the directory's start.
    const uint32_t directoryAt = uint32_t(out.size());
    out.append(directory);
    out.append("PK\x05\x06", 4);
    put16(out, 0);
    put16(out, 0);
    put16(out, uint32_t(parts.size()));
    put16(out, uint32_t(parts.size()));
    put32(out, uint32_t(directory.size()));
    put32(out, directoryAt);
    put16(out, 0);
    return out;
}

// The parts refer to each other by path and by relationship id, so renaming one means changing its
// references too. rowsXml goes in unescaped, which lets a test write malformed rows, while shared
// strings are escaped.
QList<FixturePart> fixtureXlsxParts(const QString &rowsXml, const QStringList &sharedStrings) {
    const QString head = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
    const QString main = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    const QString rel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
    const QString package = QStringLiteral("http://schemas.openxmlformats.org/package/2006/");
    const QString type = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.");
    QString strings;
    for (const QString &text : sharedStrings)
        strings += QStringLiteral("<si><t xml:space=\"preserve\">%1</t></si>").arg(text.toHtmlEscaped());
    return {
        {QStringLiteral("[Content_Types].xml"),
         (head + QStringLiteral("<Types xmlns=\"%1content-types\">"
                                "<Default Extension=\"rels\" ContentType=\"application/"
                                "vnd.openxmlformats-package.relationships+xml\"/>"
                                "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                                "<Override PartName=\"/xl/workbook.xml\" ContentType=\"%2sheet.main+xml\"/>"
                                "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
                                "ContentType=\"%2worksheet+xml\"/>"
                                "<Override PartName=\"/xl/sharedStrings.xml\" "
                                "ContentType=\"%2sharedStrings+xml\"/></Types>")
                     .arg(package, type))
             .toUtf8(),
         true},
        {QStringLiteral("_rels/.rels"),
         (head + QStringLiteral("<Relationships xmlns=\"%1relationships\"><Relationship Id=\"rId1\" "
                                "Type=\"%2/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>")
                     .arg(package, rel))
             .toUtf8()},
        {QStringLiteral("xl/workbook.xml"),
         (head + QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"%2\"><sheets>"
                                "<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")
                     .arg(main, rel))
             .toUtf8()},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         (head +
          QStringLiteral("<Relationships xmlns=\"%1relationships\">"
                         "<Relationship Id=\"rId1\" Type=\"%2/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                         "<Relationship Id=\"rId2\" Type=\"%2/sharedStrings\" Target=\"sharedStrings.xml\"/>"
                         "</Relationships>")
              .arg(package, rel))
             .toUtf8()},
        {QStringLiteral("xl/sharedStrings.xml"),
         (head + QStringLiteral("<sst xmlns=\"%1\" count=\"%2\" uniqueCount=\"%2\">%3</sst>")
                     .arg(main)
                     .arg(sharedStrings.size())
                     .arg(strings))
             .toUtf8()},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         (head +
          QStringLiteral("<worksheet xmlns=\"%1\"><sheetData>%2</sheetData></worksheet>").arg(main, rowsXml))
             .toUtf8()},
    };
}

// The mimetype must stay first and stored: its text then starts at byte 38 of the package, after a
// 30-byte header and an 8-byte name, where it can be read without unpacking.
QList<FixturePart> fixtureOdsParts(const QStringList &tablesRowsXml) {
    const QString head = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    const QString odf = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:");
    const QString type = QStringLiteral("application/vnd.oasis.opendocument.spreadsheet");
    QString tables;
    // The rows are substituted last, so a "%1" inside them is left as it is.
    for (qsizetype i = 0; i < tablesRowsXml.size(); ++i)
        tables += QStringLiteral("<table:table table:name=\"Sheet%1\">"
                                 "<table:table-column table:number-columns-repeated=\"2\"/>%2</table:table>")
                      .arg(i + 1)
                      .arg(tablesRowsXml[i]);
    return {{QStringLiteral("mimetype"), type.toUtf8(), true},
            {QStringLiteral("META-INF/manifest.xml"),
             (head +
              QStringLiteral("<manifest:manifest xmlns:manifest=\"%1manifest:1.0\" manifest:version=\"1.2\">"
                             "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"%2\"/>"
                             "<manifest:file-entry manifest:full-path=\"content.xml\" "
                             "manifest:media-type=\"text/xml\"/></manifest:manifest>")
                  .arg(odf, type))
                 .toUtf8()},
            {QStringLiteral("content.xml"),
             (head +
              QStringLiteral("<office:document-content xmlns:office=\"%1office:1.0\" "
                             "xmlns:table=\"%1table:1.0\" xmlns:text=\"%1text:1.0\" office:version=\"1.2\">"
                             "<office:body><office:spreadsheet>%2"
                             "</office:spreadsheet></office:body></office:document-content>")
                  .arg(odf, tables))
                 .toUtf8()}};
}

// Replaces a file already there. The comparison catches a short write as well as the -1 of a
// failed one.
bool writeFixtureFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool writeFixtureXlsx(const QString &path, const QString &rowsXml, const QStringList &sharedStrings) {
    return writeFixtureFile(path, fixtureZip(fixtureXlsxParts(rowsXml, sharedStrings)));
}

bool writeFixtureOds(const QString &path, const QString &rowsXml) {
    return writeFixtureFile(path, fixtureZip(fixtureOdsParts({rowsXml})));
}

bool writeFixtureZip(const QString &path, const QList<QPair<QString, QString>> &parts) {
    QList<FixturePart> members;
    // members is still empty only while the first part is being built, so that one alone is
    // stored.
    for (const auto &[name, content] : parts)
        members.append({name, content.toUtf8(), members.isEmpty()});
    return writeFixtureFile(path, fixtureZip(members));
}

bool toolAvailable(const QString &program) {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

bool runTool(const QString &program, const QStringList &arguments, QByteArray *output) {
    QProcess process;
    process.start(program, arguments);
    // Also false when the program could not be started. After the two minutes the process is
    // killed and waited for, so it is not left running.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    // Filled even when the program ends with an error status, but left untouched after a time-out.
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Without an export type, ssconvert goes by the target's extension. The size is checked besides
// the status; a missing file counts as 0 bytes.
bool ssconvert(const QString &source, const QString &target, const QString &exportType) {
    QStringList arguments;
    if (!exportType.isEmpty())
        arguments << QStringLiteral("--export-type=%1").arg(exportType);
    arguments << source << target;
    return runTool(QStringLiteral("ssconvert"), arguments) && QFileInfo(target).size() > 0;
}
