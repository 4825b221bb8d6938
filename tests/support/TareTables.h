#pragma once

// Tare tables written the short way in tests: each item "volume:value", as a user types the pair.

#include "tare/TareTable.h"

#include <QList>
#include <QPair>
#include <QStringList>

namespace orsa::testing {

// A table from "volume:value" items; a missing half is an empty cell.
inline TareTable tableOf(const QStringList &items) {
    QList<TareRow> rows;
    for (const QString &item : items) {
        const QStringList parts = item.split(u':');
        rows.append(TareRow{parts.value(0), parts.value(1)});
    }
    return TareTable::fromRows(rows);
}

// The rows of a table as "volume:value" items, the inverse of tableOf().
inline QStringList itemsOf(const TareTable &table) {
    QStringList items;
    for (const TareRow &row : table.rows())
        items << row.volume + u':' + row.value;
    return items;
}

// A table from (volume, value) pairs, as the sensor holds its rows.
inline TareTable tableOfNumbers(const QList<QPair<int, int>> &pairs) {
    QList<TareRow> rows;
    for (const auto &[volume, value] : pairs)
        rows.append(TareRow{QString::number(volume), QString::number(value)});
    return TareTable::fromRows(rows);
}

} // namespace orsa::testing
