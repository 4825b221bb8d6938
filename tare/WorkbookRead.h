#pragma once

// The parsing library of each workbook format, run in the calling process. Only orsa-sheet-reader
// and the fuzz targets call this directly; the programs read workbooks through readWorkbookIsolated()
// (IsolatedRead.h), which runs it in that reader.

#include "TareFile.h"
#include "TareFileResult.h"

#include <QString>

namespace orsa {

// The table in the workbook at path: FreeXL for Xls; liborcus for Xlsx and Ods, or the program's own
// readers (PackageSheet.h) in a build without it; a failure for any other format.
TareFileResult readWorkbook(const QString &path, TareFileFormat format);

} // namespace orsa
