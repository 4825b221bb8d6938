#pragma once

// The size fields of a zip package (.xlsx, .ods), checked before anything in it is unpacked:
// liborcus 0.17 allocates what an entry's central directory record claims, so a damaged 5 KB
// file could make it ask for gigabytes, and the program's own package reader (ZipPackage.h) unpacks
// no more than a record allows. A package whose records do not fit the file is refused.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <cstdint>
#include <optional>

namespace orsa {

// One member of a package as its central directory record describes it, checked against the file.
struct ZipEntry {
    QByteArray name;         // as stored: '/' between folders
    uint16_t flags = 0;      // bit 0: encrypted
    uint16_t method = 0;     // 0 stored, 8 deflated
    uint32_t crc = 0;        // CRC-32 of the unpacked bytes
    qint64 compressed = 0;   // bytes at dataOffset
    qint64 uncompressed = 0; // bytes once unpacked, at most the limit checked
    qint64 dataOffset = 0;   // where the member's (compressed) bytes start in the package
};

// The members of the package when it has an end-of-central-directory record, every central
// directory record lies within the file, and each entry's compressed data lies within the file and
// unpacks to at most maxEntryBytes; nothing otherwise. Zip64 packages are not accepted (no tare
// table needs one).
std::optional<QList<ZipEntry>> zipEntries(QByteArrayView package, qint64 maxEntryBytes);

// True when zipEntries() accepts the package.
bool zipBoundsValid(QByteArrayView package, qint64 maxEntryBytes);

} // namespace orsa
