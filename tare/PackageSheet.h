#pragma once

// The first worksheet of an .xlsx or .ods package, read by the program itself over Qt's XML reader
// (the Windows build, which has no liborcus; ZipPackage.h unpacks the parts). The cells come as the
// sheet shows them, as liborcus and the cells it drops (XlsxCells.h, OdsCells.h) give them on Linux,
// but for formulas: their results are taken as the file stores them, not calculated anew.

#include "TareFile.h"
#include "TareFileResult.h"
#include "TareImport.h"
#include "ZipPackage.h"

#include <QByteArray>
#include <QString>

namespace orsa {

// Every cell of the first worksheet of an Office Open XML package (found through the package's and
// the workbook's relationships), or why not.
Loaded<SheetCellOverrides> xlsxFirstSheetCells(const ZipPackage &package);

// Every cell of the first table of an OpenDocument spreadsheet's content.xml, or why not.
Loaded<SheetCellOverrides> odsFirstTableCells(const ZipPackage &package);

// The table on the first sheet of the package at path (format Xlsx or Ods), by the import rule.
TareFileResult readPackageTable(const QString &path, TareFileFormat format);

// Xlsx or Ods for a package of that kind, by what it says it holds; Unknown otherwise.
TareFileFormat packageFormat(const ZipPackage &package);

} // namespace orsa
