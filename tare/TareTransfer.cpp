/*
 * Turns the text grid into the sensor's fixed image of 16-bit words, and the image back into grid
 * text. For a write, planTableWrite converts every cell first and compares neighbouring rows only
 * when all of them are numbers; either step can refuse the plan, which then carries the cell and
 * its text for the message. For a read, blocks must be merged in rising order, because each filled
 * row sets the grid's length to end at itself.
 */
#include "TareTransfer.h"

#include "TareOrder.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>

namespace orsa {

namespace {

void refuse(TableWritePlan &plan, const TareTable &grid, CellMark mark, TareCellProblem problem) {
    plan.error = mark;
    plan.problem = problem;
    plan.cellText = grid.text(mark.row, mark.column);
    // A break is never in the first row, and with every cell a number it was compared with the row
    // directly above, so row - 1 is the right one.
    if (problem == TareCellProblem::NotRising)
        plan.previousText = grid.text(mark.row - 1, mark.column);
}

// Fills image rows from the grid; false (and the plan refused) at the first cell that is no number.
bool convertRows(const TareTable &grid, TableWritePlan &plan) {
    for (int r = 1; r <= grid.rowCount(); ++r) {
        for (int column : {TareColVolume, TareColValue}) {
            const TareNumber number = checkTareCell(column, grid.text(r, column));
            if (!number.ok()) {
                refuse(plan, grid, {r, column}, number.problem);
                return false;
            }
            // Grid rows count from 1 and image rows from 0: grid row 3 fills image[2].
            uint16_t &word = column == TareColVolume ? plan.image[r - 1].Volume : plan.image[r - 1].Value;
            word = number.value;
        }
    }
    return true;
}

// Every cell is a number here, so the first break is the first pair of rows that does not rise.
void checkRising(const TareTable &grid, TableWritePlan &plan) {
    const QList<TareOrderBreak> breaks = findTareOrderBreaks(grid);
    if (!breaks.isEmpty())
        refuse(plan, grid, breaks.first().cell, TareCellProblem::NotRising);
}

} // namespace

QString TableWritePlan::problemText(int shownRow) const {
    return tareRowProblemText(shownRow, problem, error.column, cellText, previousText);
}

int tareBlockCount(int rows) {
    // Adding 3 before the integer division rounds up: 4 rows give 7 / 4 = 1 block, 5 rows give 8 /
    // 4 = 2.
    return rows <= 0 ? 0 : (rows + kRowsPerBlock - 1) / kRowsPerBlock;
}

TableWritePlan planTableWrite(const TareTable &grid) {
    TableWritePlan plan;
    // Blocks go out whole, so the tail of the last one needs defined words: 5 rows take two
    // blocks, and image rows 5 to 7 are sent as unused.
    plan.image.fill(TableRow{kUnusedRowWord, kUnusedRowWord});
    plan.rowCount = grid.rowCount();
    if (convertRows(grid, plan))
        checkRising(grid, plan);
    if (plan.ok())
        plan.blockCount = tareBlockCount(plan.rowCount);
    return plan;
}

TableReadPlan planTableRead(int tableRows) {
    return TableReadPlan{std::clamp(tableRows, 0, kTableRows), tableRows > kTableRows};
}

void mergeReadBlock(TareTable &grid, const TableImage &image, int firstRow) {
    const int end = std::min(firstRow + kRowsPerBlock, kTableRows);
    for (int k = std::max(firstRow, 0); k < end; ++k) {
        const TableRow &row = image[k];
        if (IsEmptyTableRow(row))
            continue;
        // The length is set first because setText ignores rows outside the table. It also drops
        // what lay below: a grid of 10 rows that receives image row 3 ends at grid row 4 until a
        // later row extends it.
        grid.setRowCount(k + 1);
        grid.setText(k + 1, TareColVolume, QString::number(row.Volume));
        grid.setText(k + 1, TareColValue, QString::number(row.Value));
    }
}

void mergeReadTable(TareTable &grid, const TableImage &image, int tableRows) {
    const int blocks = tareBlockCount(std::min(tableRows, kTableRows));
    for (int block = 0; block < blocks; ++block)
        mergeReadBlock(grid, image, tareBlockStart(block));
}

QList<TableRow> tableReadRows(const TableImage &image, int tableRows) {
    // Without this return, an empty table would come back as one empty row, since cleared() holds
    // one.
    if (tareBlockCount(std::min(tableRows, kTableRows)) == 0)
        return {};
    TareTable grid = TareTable::cleared();
    mergeReadTable(grid, image, tableRows);
    return readGridRows(grid);
}

QList<TableRow> readGridRows(const TareTable &grid) {
    QList<TableRow> rows;
    for (const TareRow &text : grid.rows()) {
        bool volumeOk = false, valueOk = false;
        // Empty text fails toUShort, so a gap in the grid becomes the unused pair again.
        const uint16_t volume = text.volume.toUShort(&volumeOk);
        const uint16_t value = text.value.toUShort(&valueOk);
        rows.append(volumeOk && valueOk ? TableRow{volume, value} : TableRow{kUnusedRowWord, kUnusedRowWord});
    }
    return rows;
}

TareTable readRowsGrid(const QList<TableRow> &rows) {
    QList<TareRow> texts;
    for (const TableRow &row : rows)
        texts.append(IsEmptyTableRow(row) ? TareRow{}
                                          : TareRow{QString::number(row.Volume), QString::number(row.Value)});
    return TareTable::fromRows(texts);
}

int firstEmptyReportedRow(const TableImage &image, int tableRows) {
    // The reported count may exceed the image or be negative; the clamp keeps the index inside,
    // and a count of 0 or less gives -1.
    const int end = std::clamp(tableRows, 0, kTableRows);
    for (int k = 0; k < end; ++k)
        if (IsEmptyTableRow(image[std::size_t(k)]))
            return k;
    return -1;
}

QString emptyReportedRowText(const TableImage &image, int tableRows, int row) {
    // Only the image index is clamped; the message counts rows from 1, so row 120 is shown as 121.
    const TableRow empty = image[std::size_t(std::clamp(row, 0, kTableRows - 1))];
    return QCoreApplication::translate(
               "TareTransfer",
               "датчик сообщает о таблице из %1 строк, но строка %2 пришла пустой (объём %3 — метка пустой "
               "строки)")
        .arg(tableRows)
        .arg(row + 1)
        .arg(empty.Volume);
}

} // namespace orsa
