#pragma once

// How a program and orsa-sheet-reader, the process that parses workbooks for it, talk: the reader's
// command line, and the answer it writes to its standard output. Both sides build and check the same
// form here, so neither can drift from the other.

#include "TareFile.h"
#include "TareFileResult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace orsa {

inline constexpr char kSheetReaderName[] = "orsa-sheet-reader";

struct SheetReaderRequest {
    QString path;                                // the workbook
    TareFileFormat format = TareFileFormat::Xls; // Xls, Xlsx or Ods, as the caller recognised it
    int memoryLimitMiB = 0;                      // 0: no limit
    QString catalogue;                           // the caller's translation catalogue; empty: built-in texts
};

// Options and positional arguments of the command line.
inline constexpr char kSheetReaderMemoryOption[] = "memory-limit";
inline constexpr char kSheetReaderCatalogueOption[] = "catalogue";

// "xls", "xlsx", "ods"; empty for a format no reader takes.
QString workbookFormatName(TareFileFormat format);
// The format a name stands for; Unknown for any other name.
TareFileFormat workbookFormatFromName(const QString &name);

// The arguments (without the program) that ask the reader for `request`. The path comes after "--",
// so a file name beginning with "-" stays a file name.
QStringList sheetReaderArguments(const SheetReaderRequest &request);

// What a command line asks of the reader.
struct SheetReaderCommand {
    enum Kind { Read, Help, Version, Refused };
    Kind kind = Refused;
    SheetReaderRequest request; // for Read
    QString text;               // Help and Version: what to print; Refused: why, with the usage
};

// `arguments` as QCoreApplication::arguments() gives them, the program first.
SheetReaderCommand parseSheetReaderArguments(const QStringList &arguments);

// The answer: what the reader made of the file.
QByteArray encodeSheetReaderAnswer(const TareFileResult &result);
// Nothing for bytes that are no whole answer: cut short, with bytes after it, or with more rows than
// a table holds.
std::optional<TareFileResult> decodeSheetReaderAnswer(const QByteArray &bytes);

} // namespace orsa
