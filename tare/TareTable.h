#pragma once

// The tare table as the tare page's grid holds it: up to 128 rows of two texts (volume, sensor value),
// numbered 1.. in a fixed first column. Cells hold text because that is what the user types and what
// an imported spreadsheet shows; the texts become numbers only when the table is written to a sensor
// or exported.
//
// Rows are addressed as the grid addresses them: grid row 1 is the first data row (the grid's row 0
// is its title row), column 0 the row number, column 1 the volume, column 2 the sensor value.

#include <QList>
#include <QString>

namespace orsa {

enum TareColumn : int { TareColNumber = 0, TareColVolume = 1, TareColValue = 2 };

// Rows a sensor's table holds, and so the most the grid may hold.
constexpr int kTareMaxRows = 128;

struct TareRow {
    QString volume;
    QString value;

    friend bool operator==(const TareRow &, const TareRow &) = default;
};

class TareTable {
public:
    // The table the page starts with: one row, volume "0", value "30".
    TareTable();
    // One empty row: the table after clearing the screen and at the start of an import.
    static TareTable cleared();
    // The rows given, at most kTareMaxRows of them; no rows at all give cleared().
    static TareTable fromRows(QList<TareRow> rows);

    // Data rows, 1..kTareMaxRows (the grid's RowCount minus its title row).
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    bool isFull() const { return rowCount() >= kTareMaxRows; }
    const QList<TareRow> &rows() const { return m_rows; }

    // Text of a cell; column 0 gives the row number. Empty outside the table.
    QString text(int gridRow, int column) const;
    // Sets the volume or value text of an existing row; the number column and cells outside the
    // table are left alone.
    void setText(int gridRow, int column, const QString &text);

    // Inserts an empty row at gridRow (1..rowCount()+1); the rows from there move down. False, and
    // nothing changed, when the table is full or the row is out of range.
    bool insertRow(int gridRow);
    // Deletes a row. False, and nothing changed, when it is the only row or out of range.
    bool removeRow(int gridRow);
    // Sets the number of data rows (clamped to 1..kTareMaxRows): drops rows at the end or appends
    // empty ones, as setting the grid's row count does.
    void setRowCount(int rows);

    friend bool operator==(const TareTable &, const TareTable &) = default;

private:
    bool isDataRow(int gridRow) const { return gridRow >= 1 && gridRow <= rowCount(); }

    QList<TareRow> m_rows;
};

// The text of the number column of a grid row.
QString tareRowNumberText(int gridRow);

} // namespace orsa
