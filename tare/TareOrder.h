#pragma once

// The rising order of a tare table: volumes and sensor values must both rise strictly from row to
// row, or a sensor (and the systems that read its table) cannot map a value to one volume. One check
// serves the write, which refuses the first break, and the page, which shows every break as the
// table is edited.

#include "TareCell.h"
#include "TareTable.h"

#include <QList>

namespace orsa {

struct TareOrderBreak {
    CellMark cell;         // the lower row's volume or value
    bool repeated = false; // equal to the number above it; otherwise below it
    int previousRow = 0;   // the row it was compared with

    friend bool operator==(const TareOrderBreak &, const TareOrderBreak &) = default;
};

// Every volume and value that is not above the nearest number of its column in the rows before
// (the row before, once every cell holds a number), row by row, the volume before the value. Cells that are
// no number (empty while being typed) are passed over, so a table under editing shows the breaks among what
// it holds.
QList<TareOrderBreak> findTareOrderBreaks(const TareTable &table);

// The break of a cell, if it is one.
const TareOrderBreak *findBreakOfCell(const QList<TareOrderBreak> &breaks, int gridRow, int column);

} // namespace orsa
