#pragma once

// The cells of an .xlsx worksheet that liborcus 0.17 drops without a word: inline strings
// (t="inlineStr", the way gnumeric and many generators store every text), text results stored
// without their formula (t="str") and error values (t="e"). Read here from the first worksheet part,
// found through the package's relationships as liborcus finds it.

#include "TareImport.h"

#include <QString>

#include <optional>

namespace orsa {

// Those cells of the first worksheet of the package at path, whose size records were checked
// (zipBoundsValid); nothing when the package or its first worksheet cannot be read.
std::optional<SheetCellOverrides> xlsxSheetOverrides(const QString &path);

} // namespace orsa
