// The spreadsheet files in a build without libgsf, FreeXL and liborcus (so far only the Windows
// build, which has no Windows build of them yet): each asks for .csv instead, so that the user learns
// what this build does not do rather than meeting a damaged-file message.
#include "FormatSniff.h"
#include "Ole2File.h"
#include "Ole2Stream.h"
#include "OrcusReader.h"
#include "XlsReader.h"

#include <QCoreApplication>

namespace orsa {

namespace {

QString notInThisBuildText(const char *extension) {
    return QCoreApplication::translate("TareFile",
                                       "эта сборка программы не работает с файлами %1; используйте .csv")
        .arg(QLatin1String(extension));
}

} // namespace

Outcome writeOle2File(const QString &, const QString &, const QByteArray &) {
    return Outcome::failure(notInThisBuildText(".xls"));
}

Loaded<QByteArray> readOle2Stream(const QString &, const char *, qint64) {
    return Loaded<QByteArray>::failure(notInThisBuildText(".xls"));
}

TareFileResult readXlsTable(const QString &) {
    return TareFileResult::failure(notInThisBuildText(".xls"));
}

TareFileResult readOrcusTable(const QString &, OrcusFormat format) {
    return TareFileResult::failure(notInThisBuildText(format == OrcusFormat::Xlsx ? ".xlsx" : ".ods"));
}

// Without liborcus' detection the file's extension names its format.
TareFileFormat sniffSpreadsheetFormat(const QString &) {
    return TareFileFormat::Unknown;
}

} // namespace orsa
