#pragma once

// The cells of a BIFF8 worksheet that FreeXL 1.0.6 does not read as the sheet shows them: it skips
// formula cells (their results read as no cell) and reads a BOOLERR cell's error flag as the number
// 1, so #N/A would become a volume of 1; it skips RSTRING cells (text with formatting runs, as
// gnumeric writes a text with bold parts). These cells are read from the workbook stream here.
// Shared-string cells FreeXL reads; each is listed as Unreadable all the same, so that one FreeXL
// gives nothing for is not taken for a blank.

#include "TareImport.h"

#include <QByteArrayView>

#include <optional>

namespace orsa {

// The formula, error, boolean and RSTRING cells and the shared-string cells (Unreadable) of the first sheet
// of a workbook stream whose framing is sound (biffFramingValid); nothing when the stream has no first sheet
// where its BOUNDSHEET record says.
std::optional<SheetCellOverrides> biffSheetOverrides(QByteArrayView stream);

} // namespace orsa
