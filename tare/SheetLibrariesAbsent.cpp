// The spreadsheet files in a build without libgsf, FreeXL and liborcus (so far only the Windows
// build, which has no Windows build of them yet): each asks for .csv instead, so that the user learns
// what this build does not do rather than meeting a damaged-file message. A Windows build with FreeXL
// has .xls all the same (ORSA_HAVE_XLS: XlsReader.cpp, Ole2Windows.cpp).
#include "FormatSniff.h"
#include "Ole2File.h"
#include "Ole2Stream.h"
#include "OrcusReader.h"
#include "XlsReader.h"
#include "files/RegularFile.h"

#include <QCoreApplication>

namespace orsa {

namespace {

QString notInThisBuildText(const char *extension) {
    return QCoreApplication::translate("TareFile",
                                       "эта сборка программы не работает с файлами %1; используйте .csv")
        .arg(QLatin1String(extension));
}

} // namespace

#ifndef ORSA_HAVE_XLS
Outcome writeOle2File(const QString &, const QString &, const QByteArray &) {
    return Outcome::failure(notInThisBuildText(".xls"));
}

Loaded<QByteArray> readOle2Stream(const QString &, const char *, qint64) {
    return Loaded<QByteArray>::failure(notInThisBuildText(".xls"));
}

TareFileResult readXlsTable(const QString &) {
    return TareFileResult::failure(notInThisBuildText(".xls"));
}
#endif

TareFileResult readOrcusTable(const QString &, OrcusFormat format) {
    return TareFileResult::failure(notInThisBuildText(format == OrcusFormat::Xlsx ? ".xlsx" : ".ods"));
}

// Without liborcus' detection a zip package is known by its extension only; a compound document is
// an .xls whatever its name, where this build reads those.
#ifdef ORSA_HAVE_XLS
TareFileFormat sniffSpreadsheetFormat(const QString &path) {
    const Loaded<QByteArray> head = ReadRegularFileStart(path, 8);
    return head && head->startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
               ? TareFileFormat::Xls
               : TareFileFormat::Unknown;
}
#else
TareFileFormat sniffSpreadsheetFormat(const QString &) {
    return TareFileFormat::Unknown;
}
#endif

} // namespace orsa
