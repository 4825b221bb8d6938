#pragma once

// The tare table as plain text, one row per line: "volume;value". Reading takes what spreadsheets
// write as CSV too: "," ";" or a tab between the fields (the one most lines use), fields in double
// quotes ("" inside for a quote, line breaks allowed), and the layouts of TareImport.h.

#include "TareFileResult.h"
#include "TareTable.h"

#include <QString>

namespace orsa {

// Lines end in CR LF; a field holding the separator, a quote or a line break is quoted.
QString tareCsvText(const TareTable &table);

// The table in a text, by the import rule (TareImport.h); rows are named by their line.
TareFileResult tableFromCsvText(const QString &text);

} // namespace orsa
