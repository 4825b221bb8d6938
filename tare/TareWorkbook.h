#pragma once

// The tare table as an Excel 97-2003 workbook: one worksheet "Тарировочная таблица" with the header
// row "№", "Объём, л", "Знач. ДУТ" and one row of numbers per table row, framed as a printed form
// (medium outer frame, double line under the header, thin lines inside).

#include "TareTable.h"

#include <QByteArray>

namespace orsa {

// Column widths of the exported sheet, in millimetres.
constexpr double kTareSheetWidthsMm[3] = {10.0, 22.0, 24.0};
// Background of the header cells.
constexpr uint8_t kTareHeaderGrey = 217;

// The BIFF8 record stream of the workbook ("Workbook" stream of the OLE2 file). Cells that are
// empty or no integer are written as 0; a table with a number above its column's limit is refused
// before it gets here (writeTareFile).
QByteArray tareWorkbookStream(const TareTable &table);

} // namespace orsa
