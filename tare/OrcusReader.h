#pragma once

// Reads the tare table from the first worksheet of an Office Open XML (.xlsx) or OpenDocument
// (.ods) spreadsheet.

#include "TareFileResult.h"

namespace orsa {

enum class OrcusFormat { Xlsx, Ods };

TareFileResult readOrcusTable(const QString &path, OrcusFormat format);

} // namespace orsa
