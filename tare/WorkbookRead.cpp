#include "WorkbookRead.h"

#include "OrcusReader.h"
#include "PackageSheet.h"
#include "XlsReader.h"
#include "files/RegularFile.h"

#include <QCoreApplication>

namespace orsa {

namespace {

// liborcus where the build has it (the well-kept library, with formulas calculated anew), else the
// program's own readers.
TareFileResult readZipSheet(const QString &path, TareFileFormat format) {
#ifdef ORSA_HAVE_ORCUS
    return readOrcusTable(path, format == TareFileFormat::Xlsx ? OrcusFormat::Xlsx : OrcusFormat::Ods);
#else
    return readPackageTable(path, format);
#endif
}

} // namespace

TareFileResult readWorkbook(const QString &path, TareFileFormat format) {
    // The parsing libraries open the file by its name and would read a device or wait on a pipe.
    if (const Outcome readable = CheckRegularFile(path); !readable)
        return TareFileResult::failure(readable.error);
    switch (format) {
    case TareFileFormat::Xls:
        return readXlsTable(path);
    case TareFileFormat::Xlsx:
    case TareFileFormat::Ods:
        return readZipSheet(path, format);
    case TareFileFormat::Csv:
    case TareFileFormat::Unknown:
        break;
    }
    return TareFileResult::failure(QCoreApplication::translate(
        "TareFile", "неизвестный тип файла; подходят .xls, .xlsx, .ods, .csv и .txt"));
}

} // namespace orsa
