#pragma once

// Reading and writing a tare table as a file, the format chosen by the file name's extension
// (any letter case): .xls (Excel 97-2003) read and written, .xlsx and .ods read, .csv and .txt
// ("volume;value" lines) read and written. Used by the tare page and by orsa-cli.

#include "TareCell.h"
#include "TareFileResult.h"
#include "TareTable.h"
#include "catalog/uresstr.h"

#include <QString>

namespace orsa {

enum class TareFileFormat { Unknown, Csv, Xls, Xlsx, Ods };

TareFileFormat tareFileFormat(const QString &path);
bool canReadTareFormat(TareFileFormat format);
bool canWriteTareFormat(TareFileFormat format);

// The table in the file: the one reader of the tare page and orsa-cli. A workbook is recognised by
// its content as well, so an .xlsx saved as .xls, or a workbook without an extension, is read as
// what it is; text is known by .csv or .txt. The file is read whole by the rule of TareImport.h or
// not at all: on failure (no such file, no permission, unknown type, not a spreadsheet of that kind,
// damaged, a row that is no table row, too many rows) the error says why, starting with the file
// name and naming the row where a row is at fault (a content fault), and the table is to be ignored:
// the caller keeps what it has.
TareFileResult readTareFile(const QString &path);

// The first cell holding a number above its column's limit (a volume above 59999, a value above
// 65535), which no file may carry: a workbook cell would keep only the low 16 bits of a number above
// 65535, and no reader takes either back. Not set when there is none.
CellMark tareTooLargeCell(const TareTable &table);

// Writes the table over path in the format its extension names. The old file stays as it was
// unless the new one was written completely. A table with a number above its column's limit is not
// written (a content fault). A failure's error starts with the file name.
Outcome writeTareFile(const QString &path, const TareTable &table);
// The same in a format chosen by the caller whatever the name: the tare page's export writes the
// Excel 97-2003 workbook to the name exactly as the user typed it.
Outcome writeTareFileAs(const QString &path, TareFileFormat format, const TareTable &table);

// The tare page exports only a table of two rows or more and otherwise reports
// kTareTooFewRowsMsg ("В таблице недостаточно записей!", kind 1); the file functions themselves
// take any table, since a sensor may well hold a single row.
constexpr int kTareMinExportRows = 2;
constexpr MsgId kTareTooFewRowsMsg = msg_mfsc_tartbl_linecntlow;
inline bool hasEnoughRowsForExport(const TareTable &table) {
    return table.rowCount() >= kTareMinExportRows;
}

} // namespace orsa
