/*
 * Finds the places where volumes or sensor values stop rising, in one pass down the table. Each
 * column has its own cursor with the last number seen, so an empty cell in one does not disturb
 * the other.
 */
#include "TareOrder.h"

#include <optional>

namespace orsa {

namespace {

struct ColumnCursor {
    int column;
    std::optional<uint16_t> last;
    int lastRow = 0;
};

void checkCell(const TareTable &table, int row, ColumnCursor &cursor, QList<TareOrderBreak> &breaks) {
    const std::optional<uint16_t> number = parseTareNumber(table.text(row, cursor.column));
    if (!number)
        return;
    if (cursor.last && *number <= *cursor.last)
        breaks.append({{row, cursor.column}, *number == *cursor.last, cursor.lastRow});
    // Moves on even after a break, so one bad number is not held against all that follow: in 10,
    // 30, 20, 25 just the 20 is reported, and 25 is compared with 20.
    cursor.last = number;
    cursor.lastRow = row;
}

} // namespace

QList<TareOrderBreak> findTareOrderBreaks(const TareTable &table) {
    QList<TareOrderBreak> breaks;
    ColumnCursor volumes{TareColVolume, std::nullopt};
    ColumnCursor values{TareColValue, std::nullopt};
    for (int row = 1; row <= table.rowCount(); ++row) {
        checkCell(table, row, volumes, breaks);
        checkCell(table, row, values, breaks);
    }
    return breaks;
}

// The pointer leads into the caller's list and is good only while that list lives unchanged.
const TareOrderBreak *findBreakOfCell(const QList<TareOrderBreak> &breaks, int gridRow, int column) {
    for (const TareOrderBreak &b : breaks)
        if (b.cell == CellMark{gridRow, column})
            return &b;
    return nullptr;
}

} // namespace orsa
