#include "FormatSniff.h"

#include "ZipBounds.h"
#include "files/RegularFile.h"

#include <orcus/format_detection.hpp>

#include <exception>

namespace orsa {

namespace {

constexpr char kOle2Signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr char kZipSignature[] = "PK\x03\x04";
// Larger packages are no tare table; they are left to the reader the extension names.
constexpr qint64 kMaxPackageSize = 32 << 20;

// Parts that unpack to more are no tare table.
constexpr qint64 kMaxPartSize = 64 << 20;

TareFileFormat packageFormat(const QByteArray &content) {
    // liborcus' detection unpacks parts by the package's size records (see ZipBounds.h); a package
    // whose records do not fit is left to the reader the extension names, which refuses it.
    if (!zipBoundsValid(content, kMaxPartSize))
        return TareFileFormat::Unknown;
    try {
        const auto *bytes = reinterpret_cast<const unsigned char *>(content.constData());
        switch (orcus::detect(bytes, static_cast<size_t>(content.size()))) {
        case orcus::format_t::xlsx:
            return TareFileFormat::Xlsx;
        case orcus::format_t::ods:
            return TareFileFormat::Ods;
        default:
            return TareFileFormat::Unknown;
        }
    } catch (const std::exception &) {
        return TareFileFormat::Unknown;
    }
}

} // namespace

TareFileFormat sniffSpreadsheetFormat(const QString &path) {
    const Loaded<QByteArray> head = ReadRegularFileStart(path, 8);
    if (!head)
        return TareFileFormat::Unknown;
    if (head->startsWith(QByteArray(kOle2Signature, 8)))
        return TareFileFormat::Xls;
    if (!head->startsWith(kZipSignature))
        return TareFileFormat::Unknown;
    const Loaded<QByteArray> package = ReadRegularFile(path, kMaxPackageSize);
    return package ? packageFormat(*package) : TareFileFormat::Unknown;
}

} // namespace orsa
