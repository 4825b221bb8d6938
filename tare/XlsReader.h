#pragma once

// Reads the tare table from the first worksheet of an Excel 97-2003 (.xls) workbook.

#include "TareFileResult.h"

namespace orsa {

TareFileResult readXlsTable(const QString &path);

} // namespace orsa
