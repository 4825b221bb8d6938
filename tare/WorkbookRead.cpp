#include "WorkbookRead.h"

#include "OrcusReader.h"
#include "XlsReader.h"
#include "files/RegularFile.h"

#include <QCoreApplication>

namespace orsa {

TareFileResult readWorkbook(const QString &path, TareFileFormat format) {
    // The parsing libraries open the file by its name and would read a device or wait on a pipe.
    if (const Outcome readable = CheckRegularFile(path); !readable)
        return TareFileResult::failure(readable.error);
    switch (format) {
    case TareFileFormat::Xls:
        return readXlsTable(path);
    case TareFileFormat::Xlsx:
        return readOrcusTable(path, OrcusFormat::Xlsx);
    case TareFileFormat::Ods:
        return readOrcusTable(path, OrcusFormat::Ods);
    case TareFileFormat::Csv:
    case TareFileFormat::Unknown:
        break;
    }
    return TareFileResult::failure(QCoreApplication::translate(
        "TareFile", "неизвестный тип файла; подходят .xls, .xlsx, .ods, .csv и .txt"));
}

} // namespace orsa
