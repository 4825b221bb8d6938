/*
 * Builds small .xls workbooks record by record and runs external tools on such files. The distinct
 * texts of all sheets are collected first, because text cells hold an index into one shared string
 * table. The globals come next, then the sheets, whose positions are filled in afterwards, and the
 * finished stream is stored in an OLE2 container. The tool functions start a program, wait for it
 * and judge it by its exit.
 */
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

// Keeps each text once, in order of first appearance: cells "a", "b", "a" give the list "a", "b",
// so both "a" cells get index 0.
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
    // An invalid QVariant ends here: no record is written, and the cell is absent from the sheet.
    default:
        break;
    }
}

void writeSheet(RecordStream &out, const FixtureSheet &sheet, const QStringList &texts) {
    writeBof(out, SubstreamType::Worksheet);
    // Rows may differ in length; the widest sets the column count, so rows of 1 and 3 cells give
    // 3.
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
    // The globals name the sheets before their positions are known, so the place of each position
    // field is kept for patching.
    QList<qsizetype> positionFields;
    for (qsizetype i = 0; i < sheets.size(); ++i)
        positionFields.append(writeBoundSheet(out, QStringLiteral("Sheet%1").arg(i + 1)));
    writeSst(out, texts);
    writeEof(out);
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        // The stream's size before the sheet is written is the offset at which its BOF record will
        // stand.
        out.patch32(positionFields[i], static_cast<uint32_t>(out.size()));
        writeSheet(out, sheets[i], texts);
    }
    return orsa::writeOle2File(path, QStringLiteral("Workbook"), out.data()).ok;
}

bool toolAvailable(const QString &program) {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

bool runTool(const QString &program, const QStringList &arguments, QByteArray *output) {
    QProcess process;
    process.start(program, arguments);
    // This also fails when the program could not be started.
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
    // Without an export type ssconvert picks the format from the target's extension.
    if (!exportType.isEmpty())
        arguments << QStringLiteral("--export-type=%1").arg(exportType);
    arguments << source << target;
    return runTool(QStringLiteral("ssconvert"), arguments) && QFileInfo(target).size() > 0;
}
