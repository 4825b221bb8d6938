#pragma once

// The tare table as plain text, one row per line: "volume;value". Reading also takes "," or a tab
// between the two, and skips a first line whose volume is no number (a header).

#include "TareFileResult.h"
#include "TareTable.h"

#include <QString>

namespace orsa {

// Lines end in CR LF; a field holding the separator, a quote or a line break is quoted.
QString tareCsvText(const TareTable &table);

// The rows of a text: the first two fields of each line, trimmed and unquoted, up to the first line
// where either is empty, at most kTareMaxRows.
TareFileResult tableFromCsvText(const QString &text);

} // namespace orsa
