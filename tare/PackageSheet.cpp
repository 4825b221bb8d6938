/*
 * Reads a tare table from a spreadsheet package without liborcus, and tells the two package kinds
 * apart by their content. Reading unpacks the package, collects the first sheet's cells by format
 * and passes them to tableFromSheet; the first step that fails hands on its own error text.
 */
#include "PackageSheet.h"

namespace orsa {

TareFileResult readPackageTable(const QString &path, TareFileFormat format) {
    const Loaded<ZipPackage> package = ZipPackage::read(path);
    if (!package)
        return TareFileResult::failure(package.error);
    // Every format other than Ods is read as .xlsx.
    const Loaded<SheetCellOverrides> cells =
        format == TareFileFormat::Ods ? odsFirstTableCells(*package) : xlsxFirstSheetCells(*package);
    if (!cells)
        return TareFileResult::failure(cells.error);
    int rows = 0;
    int columns = 0;
    coverCells(*cells, &rows, &columns);
    // A position with no collected cell yields a default SheetCell.
    return tableFromSheet(rows, columns, [&](int row, int column) { return cells->value({row, column}); });
}

// The mimetype is matched by its beginning, so a longer type such as a spreadsheet template's also
// counts as Ods.
TareFileFormat packageFormat(const ZipPackage &package) {
    if (const std::optional<QByteArray> mimetype = package.member("mimetype"))
        if (mimetype->trimmed().startsWith("application/vnd.oasis.opendocument.spreadsheet"))
            return TareFileFormat::Ods;
    // The workbook's content type: a workbook, a template or one with macros.
    if (const std::optional<QByteArray> types = package.member("[Content_Types].xml"))
        for (const char *workbook : {"spreadsheetml.sheet.main+xml", "spreadsheetml.template.main+xml",
                                     "ms-excel.sheet.macroEnabled.main+xml"})
            if (types->contains(workbook))
                return TareFileFormat::Xlsx;
    return TareFileFormat::Unknown;
}

} // namespace orsa
