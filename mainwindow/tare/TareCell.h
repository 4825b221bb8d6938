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

// A cell's number as the sensor stores it: the text must be an unsigned decimal integer (digits
// only, within the platform's 32-bit integer range); its low 16 bits are taken. Nothing for an
// empty text or any other text.
std::optional<uint16_t> parseTareNumber(const QString &text);

// The number a cell is exported as: parseTareNumber, or 0 when the text is no such integer.
uint16_t tareExportNumber(const QString &text);

// Only digits and backspace may be typed into a cell; every other key is dropped.
bool isTareKeyAccepted(QChar key);

} // namespace orsa
