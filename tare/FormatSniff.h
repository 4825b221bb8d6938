#pragma once

// Which spreadsheet a file holds, judged by its content: an .xlsx saved under .xls, or a workbook
// without an extension, is still read as what it is.

#include "TareFile.h"

#include <QString>

namespace orsa {

// Xls for a compound document, Xlsx or Ods for a zip package of that kind, Unknown otherwise
// (text files included: those are known by their extension only).
TareFileFormat sniffSpreadsheetFormat(const QString &path);

} // namespace orsa
