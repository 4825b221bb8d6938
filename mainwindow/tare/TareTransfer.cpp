/*
 * Maps grid rows, counted from 1, to image entries, counted from 0, in both directions. A write
 * plan fills the image with the unused word, converts the cells, and checks the order of rows only
 * if the conversion succeeded; blocks are counted only for an accepted table. Reads are merged
 * block by block.
 */
#include "TareTransfer.h"

#include <algorithm>
#include <optional>

namespace orsa {

namespace {

// Fills image rows from the grid; returns the first cell that is no number.
CellMark convertRows(const TareTable &grid, TableImage &image) {
    for (int r = 1; r <= grid.rowCount(); ++r) {
        const std::optional<uint16_t> volume = parseTareNumber(grid.text(r, TareColVolume));
        if (!volume)
            return {r, TareColVolume};
        image[r - 1].Volume = *volume;
        const std::optional<uint16_t> value = parseTareNumber(grid.text(r, TareColValue));
        if (!value)
            return {r, TareColValue};
        image[r - 1].Value = *value;
    }
    return {};
}

// Volumes 100, 200, 200 fail at r = 2 and mark grid row 3, the lower row of the pair. With fewer
// than two rows there is nothing to compare.
CellMark checkRising(const TableImage &image, int rows) {
    for (int r = 1; r < rows; ++r) {
        const TableRow &lower = image[r - 1];
        const TableRow &upper = image[r];
        if (upper.Volume <= lower.Volume)
            return {r + 1, TareColVolume};
        if (upper.Value <= lower.Value)
            return {r + 1, TareColValue};
    }
    return {};
}

} // namespace

int tareBlockCount(int rows) {
    // Rounds up: 9 rows give (9 + 3) / 4 = 3 blocks.
    return rows <= 0 ? 0 : (rows + kRowsPerBlock - 1) / kRowsPerBlock;
}

TableWritePlan planTableWrite(const TareTable &grid) {
    TableWritePlan plan;
    plan.image.fill(TableRow{kUnusedRowWord, kUnusedRowWord});
    plan.rowCount = grid.rowCount();
    plan.error = convertRows(grid, plan.image);
    if (!plan.error.isSet())
        plan.error = checkRising(plan.image, plan.rowCount);
    if (plan.ok())
        plan.blockCount = tareBlockCount(plan.rowCount);
    return plan;
}

void mergeReadBlock(TareTable &grid, const TableImage &image, int firstRow) {
    // Keeps the last block inside the image when fewer than four rows remain.
    const int end = std::min(firstRow + kRowsPerBlock, kTableRows);
    for (int k = std::max(firstRow, 0); k < end; ++k) {
        const TableRow &row = image[k];
        if (row.Volume >= kEmptyRowVolume)
            continue;
        // The grid ends at this row after each filled one, so old rows below the last one read
        // disappear.
        grid.setRowCount(k + 1);
        grid.setText(k + 1, TareColVolume, QString::number(row.Volume));
        grid.setText(k + 1, TareColValue, QString::number(row.Value));
    }
}

void mergeReadTable(TareTable &grid, const TableImage &image, int tableRows) {
    // A reported count above the image's size is capped, so no block starts past its end.
    const int blocks = tareBlockCount(std::min(tableRows, kTableRows));
    for (int block = 0; block < blocks; ++block)
        mergeReadBlock(grid, image, tareBlockStart(block));
}

} // namespace orsa
