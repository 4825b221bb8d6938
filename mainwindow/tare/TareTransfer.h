#pragma once

// The conversions between the tare grid and the sensor object's table image (TDUT::Table): what a
// write sends and in how many blocks, and how the blocks of a read land in the grid. The transfer
// itself (progress, messages, the sensor operations) belongs to the tare page and to orsa-cli.

#include "TareCell.h"
#include "TareTable.h"
#include "protocol/TDUT.h"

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

    bool ok() const { return !error.isSet(); }
};

// Converts the grid for a write. Cells are taken row by row, volume before value; the first that
// is empty or no number is marked. Then, for two rows or more, volumes and values must rise
// strictly from row to row: the first pair that does not marks the lower row, its volume if the
// volume fails, else its value.
TableWritePlan planTableWrite(const TareTable &grid);

// Puts the block of the image that starts at firstRow into the grid, as a table read does: each of
// its four rows whose volume is below 60000 cuts or extends the grid to end at that row and fills
// it; empty rows are skipped.
void mergeReadBlock(TareTable &grid, const TableImage &image, int firstRow);

// A whole table read of tableRows rows, block after block, into grid.
void mergeReadTable(TareTable &grid, const TableImage &image, int tableRows);

} // namespace orsa
