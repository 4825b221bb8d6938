#pragma once

#include <QStringList>

namespace orsa {

// Names as one comma-separated text; a name holding a blank, a comma or a double quote is put in
// double quotes with its inner quotes doubled, so the text splits back into the same names.
QString commaText(const QStringList &names);

// The log window's line for the serial ports present.
QString availablePortsLine(const QStringList &names);

} // namespace orsa
