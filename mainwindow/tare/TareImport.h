#pragma once

// The import rule shared by every file format: the volume and value columns (B and C of a
// worksheet) from the row below the header on, as the file shows them, trimmed, up to the first
// row where either is empty, at most kTareMaxRows rows.

#include "TareFileResult.h"

#include <QString>

#include <functional>

namespace orsa {

// Worksheet rows and columns of the table, counted from 0 (row 1 is spreadsheet row 2).
constexpr int kImportFirstRow = 1;
constexpr int kImportVolumeColumn = 1;
constexpr int kImportValueColumn = 2;

// Text of a cell as the sheet shows it; row and column count from 0.
using SheetCellText = std::function<QString(int row, int column)>;

// Leading and trailing characters with codes up to 32 removed.
QString trimControl(const QString &text);

// The table in a worksheet, read by the rule above.
TareFileResult tableFromSheet(const SheetCellText &cellText);

// A number as a spreadsheet shows it in the General format: 1500, 12.5, 1E+20 style exponents for
// very large or small magnitudes.
QString sheetNumberText(double value);

} // namespace orsa
