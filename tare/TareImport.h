#pragma once

// The import rule shared by every file format. A file is a series of rows of cells: a worksheet's
// rows, a text file's lines. Blank rows are skipped wherever they are; every other row belongs to
// the table, which is either read whole or refused with the row and the reason:
//
// - Rows at the top that hold no number are headings (a title, the column names) and are skipped.
// - The table has two columns, volume and sensor value, or three: "№", volume, sensor value, the
//   layout this program exports. The last heading row with two or three columns decides, else the
//   first data row. The "№" column is not read when its heading says so ("№", "#", "No", "N");
//   without such a heading it must number the rows 1, 2, 3, ... - otherwise it is no row number
//   but a volume, and taking the next two columns would shift the table.
// - Every volume is a whole number 0..59999 (the sensor takes a larger one for an empty row), every
//   value one of 0..65535; nothing stands right of the table's columns.
// - At most kTareMaxRows data rows; a longer file is refused with its number of rows.

#include "TareCell.h"
#include "TareFileResult.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace orsa {

// A worksheet's cell: its text as the sheet shows it (a number in the General format, the text of a
// text cell however the file stores it, empty for no cell), or an error value in its place: a
// formula that failed ("#N/A", "#DIV/0!") or has no result (empty text). A text is read like a field
// of a text file, so a text holding a number is that number; an error is never a blank or a
// heading, and a row that holds one refuses the file; so does a cell that holds something the
// reading library cannot give (Unreadable).
struct SheetCell {
    enum Kind { Value, Error, Unreadable };
    QString text;
    Kind kind = Value;
};

class TareImport {
public:
    // One row of the file: its number as the file shows it (from 1) and the texts of its cells from
    // column A on, as the file shows them.
    void addRow(int fileRow, const QStringList &cells);
    // The same for a worksheet's row, whose cells may hold error values.
    void addSheetRow(int fileRow, const QList<SheetCell> &cells);
    // Set once the file is refused; later rows are not looked at.
    bool refused() const { return !m_error.isEmpty(); }
    // The table read, or the refusal (error without the file's name).
    TareFileResult result() const;

private:
    void takeHeading(const QStringList &cells);
    bool decideLayout(int fileRow, const QStringList &cells);
    void takeDataRow(int fileRow, const QStringList &cells);
    bool checkRowNumber(int fileRow, const QString &text);
    bool checkCell(int fileRow, int column, const QString &text);
    void refuse(int fileRow, const QString &reason);

    int m_width = 0;              // 2 or 3 once known
    bool m_numbersTitled = false; // the "№" column's heading says what it is: its cells are not read
    bool m_dataStarted = false;
    int m_dataRows = 0;
    QList<TareRow> m_rows;
    QList<int> m_fileRows;
    QString m_error;
};

// Cells a reading library gives wrongly or not at all, read from the file another way:
// (row, column) from 0 -> the cell as the sheet shows it.
using SheetCellOverrides = QMap<QPair<int, int>, SheetCell>;

// Grows a sheet's rows and columns to hold every cell of `cells` too.
void coverCells(const SheetCellOverrides &cells, int *rows, int *columns);

// A cell of the sheet; row and column count from 0.
using SheetCellRead = std::function<SheetCell(int row, int column)>;

// The table in a worksheet of rows x columns cells (its used range from A1), read by the rule above.
TareFileResult tableFromSheet(int rows, int columns, const SheetCellRead &cellAt);

// Leading and trailing characters with codes up to 32 removed.
QString trimControl(const QString &text);

// A number as a spreadsheet shows it in the General format: 1500, 12.5, 1E+20 style exponents for
// very large or small magnitudes.
QString sheetNumberText(double value);

} // namespace orsa
