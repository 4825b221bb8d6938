#pragma once

// The conversions between the tare grid and the sensor object's table image (TDUT::Table): what a
// write sends and in how many blocks, and how the blocks of a read land in the grid. The transfer
// itself (progress, messages, the sensor operations) belongs to the tare page and to orsa-cli.

#include "TareCell.h"
#include "TareTable.h"
#include "codec/Codecs.h"

#include <array>

namespace orsa {

using TableImage = std::array<TableRow, kTableRows>;

// Rows travel four to a block; a block starts at a row divisible by four.
constexpr int kRowsPerBlock = 4;
constexpr uint16_t kUnusedRowWord = 0xFFFF;

// Blocks needed for rows table rows: ceil(rows / 4).
int tareBlockCount(int rows);
// First table row of block i.
constexpr int tareBlockStart(int block) {
    return block * kRowsPerBlock;
}

struct TableWritePlan {
    TableImage image;   // the rows to send; rows past rowCount hold 0xFFFF, 0xFFFF
    int rowCount = 0;   // the count the commit carries
    int blockCount = 0; // blocks to write, starting at rows 0, 4, 8, ...
    CellMark error;     // set: the table is refused (msg_mfsc_tar_table_errin) and nothing is sent
    TareCellProblem problem = TareCellProblem::None; // what is wrong with that cell
    QString cellText;                                // the marked cell's text
    QString previousText; // for NotRising: the same column's text in the row before

    bool ok() const { return !error.isSet(); }
    // "row 3: the volume 70000 is above 65535", the row named as the caller shows it (a grid row,
    // or the row of the file the table came from).
    QString problemText(int shownRow) const;
};

// Converts the grid for a write. Cells are taken row by row, volume before value; the first that
// is empty, no number or above 65535 is marked. Then, for two rows or more, volumes and values must
// rise strictly from row to row: the first pair that does not marks the lower row, its volume if the
// volume fails, else its value.
TableWritePlan planTableWrite(const TareTable &grid);

// The rows a table read fetches when the sensor reports tableRows: at most the 128 a table holds.
// A larger count can only come from a damaged reply: the rows that fit are read and shown, and the
// read is reported as failed (msg_dutcmd_data_err), never as done.
struct TableReadPlan {
    int rowCount = 0;     // rows to read
    bool damaged = false; // the count is beyond what a sensor holds
};
TableReadPlan planTableRead(int tableRows);

// Puts the block of the image that starts at firstRow into the grid, as a table read does: each of
// its four rows whose volume is below 60000 cuts or extends the grid to end at that row and fills
// it; empty rows are skipped.
void mergeReadBlock(TareTable &grid, const TableImage &image, int firstRow);

// A whole table read of tableRows rows, block after block, into grid.
void mergeReadTable(TareTable &grid, const TableImage &image, int tableRows);

// The rows a whole read of tableRows rows gives: the grid's rows after mergeReadTable, as the tare
// page shows them, for the callers that need the rows and not the grid (orsa-cli, profiles, the
// passport). Every row keeps its place in the sensor: the rows of the last block past tableRows are
// taken when their volume is below 60000, and an empty row between them (a gap, which only rows past
// tableRows can leave) stays in the list as the empty row the sensor returned, {0xFFFF, 0xFFFF}, as
// the grid keeps an empty row there. Such a table is refused when written back, from the grid or from
// a file, until the gap is filled or removed: no row is ever moved to another place.
QList<TableRow> tableReadRows(const TableImage &image, int tableRows);
// The same rows from a grid that blocks of a read were merged into (mergeReadBlock).
QList<TableRow> readGridRows(const TareTable &grid);
// The grid that shows rows of a read: numbers in decimal, an empty row as empty cells.
TareTable readRowsGrid(const QList<TableRow> &rows);

// The first row below tableRows (counted from 0) that the read returned empty, -1 when there is
// none. A sensor that reports rows it then returns as empty gave a damaged reply: reading such a
// table and writing it back would drop those rows.
int firstEmptyReportedRow(const TableImage &image, int tableRows);
// What the status line says of that read after msg_dutcmd_data_err: "the sensor reports a table of
// 128 rows, but row 121 came back empty (the volume 65535 marks an empty row)".
QString emptyReportedRowText(const TableImage &image, int tableRows, int row);

} // namespace orsa
