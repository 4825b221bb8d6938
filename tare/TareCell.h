#pragma once

// What a grid cell's text means as a number, which keys a cell accepts, and the one cell that the
// last check found wrong (ErrRow / ErrCol of the tare page).

#include <QChar>
#include <QString>

#include <cstdint>
#include <optional>

namespace orsa {

// The marked cell: grid row (1.. for data rows) and column (1 volume, 2 value); row 0 means none.
struct CellMark {
    int row = 0;
    int column = 0;

    bool isSet() const { return row != 0; }
    friend bool operator==(const CellMark &, const CellMark &) = default;
};

// The sensor stores volumes and values as 16-bit words: a larger number cannot be stored, and taking
// its low bits would put a different volume into the table.
constexpr int kTareMaxNumber = 65535;

// The largest number a cell of the column may hold: a volume up to kMaxTableVolume (from 60000 on the
// sensor takes the row for an empty one), a value up to kTareMaxNumber.
int tareColumnLimit(int column);

// What is wrong with a cell, or with the row it is in.
enum class TareCellProblem {
    None,
    Missing,   // the cell is empty
    NotNumber, // not an unsigned decimal integer (digits only)
    TooLarge,  // digits, but above the column's limit (tareColumnLimit)
    NotRising, // not above the same column of the row before
};

struct TareNumber {
    TareCellProblem problem = TareCellProblem::None;
    uint16_t value = 0;

    bool ok() const { return problem == TareCellProblem::None; }
};

// A cell's number as the sensor stores it: the text must be digits only, 0..kTareMaxNumber.
TareNumber checkTareNumber(const QString &text);
// The same, nothing for a text that is not such a number.
std::optional<uint16_t> parseTareNumber(const QString &text);
// A cell of the column (TareColVolume or TareColValue) as a table row takes it: digits only,
// 0..tareColumnLimit(column). Every way a volume enters a table checks it here.
TareNumber checkTareCell(int column, const QString &text);

// The number a cell is exported as: its number, or 0 when the text is empty or no integer.
// A number above the column's limit has no such value: the export refuses it first (tareTooLargeCell).
uint16_t tareExportNumber(const QString &text);

// Only digits and backspace may be typed into a cell; every other key is dropped.
bool isTareKeyAccepted(QChar key);

// What is wrong with a cell, as a clause that follows a row: "the volume 60000 is above 59999 l: ...".
// column is TareColVolume or TareColValue; text the cell's text; previous the text of the same column
// in the row before (for NotRising).
QString tareCellProblemText(TareCellProblem problem, int column, const QString &text,
                            const QString &previous = QString());
// "row 3", in the interface language: rows of the grid and of files are named this way.
QString tareRowText(int row);
// "row 3: the volume 60000 is above 59999 l: ...".
QString tareRowProblemText(int row, TareCellProblem problem, int column, const QString &text,
                           const QString &previous = QString());

} // namespace orsa
