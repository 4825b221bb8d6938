// The spreadsheet files in a build without libgsf and liborcus (so far only the Windows build, which
// has no Windows build of them yet): .xlsx and .ods are read by the program's own readers
// (PackageSheet.h). A build with FreeXL has .xls all the same (ORSA_HAVE_XLS: XlsReader.cpp,
// Ole2Windows.cpp); one without asks for .csv instead, so that the user learns what this build does
// not do rather than meeting a damaged-file message.
#include "FormatSniff.h"
#include "Ole2File.h"
#include "Ole2Stream.h"
#include "PackageSheet.h"
#include "XlsReader.h"
#include "files/RegularFile.h"

#include <QCoreApplication>

namespace orsa {

namespace {

constexpr char kZipSignature[] = "PK\x03\x04";

#ifdef ORSA_HAVE_XLS
constexpr char kOle2Signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
#else
QString notInThisBuildText(const char *extension) {
    return QCoreApplication::translate("TareFile",
                                       "эта сборка программы не работает с файлами %1; используйте .csv")
        .arg(QLatin1String(extension));
}
#endif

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

// A compound document is an .xls whatever its name, where this build reads those; a zip package is
// what its content types or mimetype say (PackageSheet.h), as liborcus' detection tells them.
TareFileFormat sniffSpreadsheetFormat(const QString &path) {
    const Loaded<QByteArray> head = ReadRegularFileStart(path, 8);
    if (!head)
        return TareFileFormat::Unknown;
#ifdef ORSA_HAVE_XLS
    if (head->startsWith(QByteArray(kOle2Signature, 8)))
        return TareFileFormat::Xls;
#endif
    if (!head->startsWith(kZipSignature))
        return TareFileFormat::Unknown;
    // A package whose size records do not fit is left to the reader the extension names, which
    // refuses it.
    const Loaded<ZipPackage> package = ZipPackage::read(path);
    return package ? packageFormat(*package) : TareFileFormat::Unknown;
}

} // namespace orsa
