#pragma once

// The cells of an .ods sheet that liborcus 0.17 drops without a word: it reads only number, text
// and date cells, so a boolean, a percentage, a currency amount or a time read as no cell at all.
// Read here from the first table of the package's content.xml, where liborcus finds it too.

#include "TareImport.h"

#include <QString>

#include <optional>

namespace orsa {

// Those cells (without a formula: liborcus reads formula cells) of the first table of the package
// at path, whose size records were checked (zipBoundsValid); nothing when content.xml cannot be
// read or would give more cells than a sheet the import reads holds.
std::optional<SheetCellOverrides> odsSheetOverrides(const QString &path);

} // namespace orsa
