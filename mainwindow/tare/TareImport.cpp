/*
 * Holds the reading rule for sheet-like sources: cells come from a callback, are trimmed, and are
 * collected row by row until one is incomplete or the limit is reached.
 */
#include "TareImport.h"

#include <cmath>

namespace orsa {

QString trimControl(const QString &text) {
    // For a text of blanks only, first meets end and the result is empty.
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text[first].unicode() <= 32)
        ++first;
    while (end > first && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(first, end - first);
}

TareFileResult tableFromSheet(const SheetCellText &cellText) {
    QList<TareRow> rows;
    for (int r = 0; r < kTareMaxRows; ++r) {
        const int sheetRow = kImportFirstRow + r;
        TareRow row{trimControl(cellText(sheetRow, kImportVolumeColumn)),
                    trimControl(cellText(sheetRow, kImportValueColumn))};
        // One empty cell of the two is enough to stop; rows below it are not looked at.
        if (row.volume.isEmpty() || row.value.isEmpty())
            break;
        rows.append(std::move(row));
    }
    TareFileResult result;
    // A sheet without data rows is still a success, with rowsRead 0.
    result.ok = true;
    result.rowsRead = static_cast<int>(rows.size());
    result.table = TareTable::fromRows(std::move(rows));
    return result;
}

QString sheetNumberText(double value) {
    if (!std::isfinite(value))
        return QString::number(value);
    // Fifteen significant digits: what a double holds reliably, and what spreadsheets display.
    return QString::number(value, 'g', 15);
}

} // namespace orsa
