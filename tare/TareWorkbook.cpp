/*
 * Builds the workbook stream record by record: first the globals with fonts, cell formats, the
 * sheet's entry and the shared strings, then the one worksheet. Cells refer to formats and strings
 * by index, and those indices follow from the order in which the records are written, so the index
 * helpers and the writing loops must change together. The sheet's position is unknown when its
 * entry is written, so that field is patched afterwards.
 */
#include "TareWorkbook.h"

#include "Biff8Writer.h"
#include "TareCell.h"
#include "catalog/uresstr.h"

namespace orsa {

namespace {

using namespace biff8;

constexpr uint16_t kColumns = 3;
// BIFF has no font index 4: four default fonts are 0..3, ours is 5.
constexpr uint16_t kTableFont = 5;
// Palette entry given the header grey; by default it is silver, the nearest of the standard colours,
// which a reader that ignores the palette shows instead.
constexpr uint16_t kHeaderFillColor = 22;

constexpr uint16_t kFirstHeaderXf = kDefaultCellXf + 1;
constexpr uint16_t kFirstDataXf = kFirstHeaderXf + kColumns;

uint16_t headerXf(int column) {
    return static_cast<uint16_t>(kFirstHeaderXf + column);
}

uint16_t dataXf(int column, bool lastRow) {
    // Two formats per column, the plain row first: column 1 gives kFirstDataXf + 2, or + 3 in the
    // last row.
    return static_cast<uint16_t>(kFirstDataXf + column * 2 + (lastRow ? 1 : 0));
}

CellFormat centred() {
    CellFormat format;
    format.font = kTableFont;
    format.horizontal = HAlign::Center;
    format.vertical = VAlign::Center;
    return format;
}

Borders headerBorders(int column) {
    Borders b{Line::Thin, Line::Thin, Line::Medium, Line::Double};
    if (column == 0)
        b.left = Line::Medium;
    if (column == kColumns - 1)
        b.right = Line::Medium;
    return b;
}

Borders dataBorders(int column, bool lastRow) {
    // The last row closes the printed frame with a medium line below; in a one-row table the first
    // data row does so.
    Borders b{Line::Thin, Line::Thin, Line::Thin, lastRow ? Line::Medium : Line::Thin};
    if (column == 0)
        b.left = Line::Medium;
    if (column == kColumns - 1)
        b.right = Line::Medium;
    return b;
}

void writeFormats(RecordStream &out) {
    Font standard;
    for (int i = 0; i < 4; ++i)
        writeFont(out, standard);
    Font table;
    table.color = kColorBlack;
    writeFont(out, table);

    writeStyleXfs(out);
    // Three header formats by column, then two data formats per column: the order that headerXf()
    // and dataXf() count on.
    for (int column = 0; column < kColumns; ++column) {
        CellFormat header = centred();
        header.borders = headerBorders(column);
        header.solidFill = kHeaderFillColor;
        writeCellXf(out, header);
    }
    for (int column = 0; column < kColumns; ++column) {
        for (bool lastRow : {false, true}) {
            CellFormat data = centred();
            data.borders = dataBorders(column, lastRow);
            writeCellXf(out, data);
        }
    }
    writeNormalStyle(out);
    writePalette(out, {{kHeaderFillColor, Rgb{kTareHeaderGrey, kTareHeaderGrey, kTareHeaderGrey}}});
}

// An empty shared string makes some readers (FreeXL) give up on the whole workbook, so a
// translation left empty falls back to the built-in text.
QString headerText(MsgId id) {
    const QString text = msg(id);
    return text.isEmpty() ? msgDefault(id) : text;
}

// The position in this list is the string index, and writeSheet() uses the column number for it.
QStringList headerTexts() {
    return {QStringLiteral("№"), headerText(msg_tar_value), headerText(msg_tar_sensor)};
}

void writeSheet(RecordStream &out, const TareTable &table) {
    writeBof(out, SubstreamType::Worksheet);
    for (int column = 0; column < kColumns; ++column)
        writeColInfo(out, static_cast<uint16_t>(column), columnWidthFromMm(kTareSheetWidthsMm[column]));
    const int rows = table.rowCount();
    // The header takes sheet row 0, so table row r lands in sheet row r and the sheet has rows + 1
    // rows.
    writeDimensions(out, static_cast<uint32_t>(rows + 1), kColumns);
    for (int column = 0; column < kColumns; ++column)
        writeLabelSst(out, 0, static_cast<uint16_t>(column), headerXf(column), static_cast<uint32_t>(column));
    for (int r = 1; r <= rows; ++r) {
        const bool last = r == rows;
        writeNumber(out, static_cast<uint16_t>(r), 0, dataXf(0, last), static_cast<uint32_t>(r));
        for (int column : {TareColVolume, TareColValue})
            writeNumber(out, static_cast<uint16_t>(r), static_cast<uint16_t>(column), dataXf(column, last),
                        tareExportNumber(table.text(r, column)));
    }
    writeWindow2(out);
    writeEof(out);
}

} // namespace

QByteArray tareWorkbookStream(const TareTable &table) {
    RecordStream out;
    writeBof(out, SubstreamType::Globals);
    writeCodepageUtf16(out);
    writeWindow1(out);
    writeFormats(out);
    const qsizetype sheetPositionField = writeBoundSheet(out, sanitizedSheetName(msg(msg_mfsc_tar_table)));
    writeSst(out, headerTexts());
    writeEof(out);

    // The stream now ends where the worksheet's BOF will start, which is the offset the sheet
    // entry must hold; taking the size after writeSheet() would store the end of the sheet
    // instead.
    out.patch32(sheetPositionField, static_cast<uint32_t>(out.size()));
    writeSheet(out, table);
    return out.data();
}

} // namespace orsa
