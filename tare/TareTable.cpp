/*
 * Holds the rows of a tare table as texts, addressed by grid row from 1, so grid row r is m_rows[r
 * - 1]. The functions here keep between 1 and kTareMaxRows rows, and an empty table is a single
 * row of empty cells.
 */
#include "TareTable.h"

#include <algorithm>

namespace orsa {

TareTable::TareTable() : m_rows{TareRow{QStringLiteral("0"), QStringLiteral("30")}} {}

TareTable TareTable::cleared() {
    TareTable table;
    table.m_rows = {TareRow{}};
    return table;
}

TareTable TareTable::fromRows(QList<TareRow> rows) {
    if (rows.isEmpty())
        return cleared();
    // Rows past the limit are dropped without notice; a caller that must report them has to count
    // first, as TareImport does.
    if (rows.size() > kTareMaxRows)
        rows.resize(kTareMaxRows);
    TareTable table;
    table.m_rows = std::move(rows);
    return table;
}

QString TareTable::text(int gridRow, int column) const {
    if (!isDataRow(gridRow))
        return {};
    switch (column) {
    case TareColNumber:
        return tareRowNumberText(gridRow);
    case TareColVolume:
        return m_rows[gridRow - 1].volume;
    case TareColValue:
        return m_rows[gridRow - 1].value;
    default:
        return {};
    }
}

void TareTable::setText(int gridRow, int column, const QString &text) {
    if (!isDataRow(gridRow))
        return;
    if (column == TareColVolume)
        m_rows[gridRow - 1].volume = text;
    else if (column == TareColValue)
        m_rows[gridRow - 1].value = text;
}

bool TareTable::insertRow(int gridRow) {
    // rowCount() + 1 is allowed and appends: in a table of 3 rows, 4 is valid and 5 is not.
    if (isFull() || gridRow < 1 || gridRow > rowCount() + 1)
        return false;
    m_rows.insert(gridRow - 1, TareRow{});
    return true;
}

bool TareTable::removeRow(int gridRow) {
    // The last remaining row cannot be removed.
    if (rowCount() < 2 || !isDataRow(gridRow))
        return false;
    m_rows.removeAt(gridRow - 1);
    return true;
}

void TareTable::setRowCount(int rows) {
    // New rows come in empty at the end, and shrinking drops rows from the end; 0 becomes 1.
    m_rows.resize(std::clamp(rows, 1, kTareMaxRows));
}

QString tareRowNumberText(int gridRow) {
    return QString::number(gridRow);
}

} // namespace orsa
