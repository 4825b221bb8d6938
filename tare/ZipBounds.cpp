/*
 * Checks a zip package by walking its records without unpacking anything. The end record is
 * searched from the back of the file; it gives the number and position of the central directory
 * records, and each of these leads to a local header and its data. Offsets read from the package
 * are tested against its size before the bytes there are read.
 */
#include "ZipBounds.h"

#include <cstdint>

namespace orsa {

namespace {

constexpr qsizetype kEndRecordBytes = 22;
constexpr qsizetype kMaxEndComment = 0xFFFF;
constexpr qsizetype kCentralRecordBytes = 46;
constexpr qsizetype kLocalHeaderBytes = 30;
constexpr char kEndSignature[] = "PK\x05\x06";
constexpr char kCentralSignature[] = "PK\x01\x02";
constexpr char kLocalSignature[] = "PK\x03\x04";

// Little-endian: bytes 34 12 give 0x1234. The caller must have checked the range.
uint32_t le(QByteArrayView bytes, qsizetype at, int width) {
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

bool within(QByteArrayView bytes, qint64 at, qint64 length) {
    // Comparing with the space left after at, instead of adding at and length, avoids an
    // overflowing sum.
    return at >= 0 && length >= 0 && at <= bytes.size() && length <= bytes.size() - at;
}

bool hasSignature(QByteArrayView bytes, qint64 at, const char *signature) {
    return within(bytes, at, 4) && bytes.sliced(at, 4) == QByteArrayView(signature, 4);
}

// One central directory record at at and the entry it describes; its size in next.
bool entryValid(QByteArrayView package, qint64 at, qint64 maxEntryBytes, qint64 &next) {
    if (!within(package, at, kCentralRecordBytes) || !hasSignature(package, at, kCentralSignature))
        return false;
    const qint64 compressed = le(package, at + 20, 4);
    const qint64 uncompressed = le(package, at + 24, 4);
    const qint64 local = le(package, at + 42, 4);
    // Name, extra field and comment follow the fixed part: lengths 10, 4 and 0 make next = at +
    // 60.
    next = at + kCentralRecordBytes + le(package, at + 28, 2) + le(package, at + 30, 2) +
           le(package, at + 32, 2);
    if (uncompressed > maxEntryBytes || !within(package, at, next - at))
        return false;
    if (!hasSignature(package, local, kLocalSignature) || !within(package, local, kLocalHeaderBytes))
        return false;
    // The local header has its own name and extra lengths, which may differ from those in the
    // central directory.
    const qint64 data = local + kLocalHeaderBytes + le(package, local + 26, 2) + le(package, local + 28, 2);
    return within(package, data, compressed);
}

} // namespace

bool zipBoundsValid(QByteArrayView package, qint64 maxEntryBytes) {
    const qsizetype searchFrom = package.size() - kEndRecordBytes;
    if (searchFrom < 0)
        return false;
    // A comment of up to 65535 bytes may follow the end record, so the search goes back no
    // further.
    const qsizetype searchTo = searchFrom > kMaxEndComment ? searchFrom - kMaxEndComment : 0;
    qsizetype end = -1;
    for (qsizetype at = searchFrom; at >= searchTo && end < 0; --at) {
        if (hasSignature(package, at, kEndSignature))
            end = at;
    }
    if (end < 0)
        return false;
    const int entries = static_cast<int>(le(package, end + 10, 2));
    qint64 at = le(package, end + 16, 4);
    for (int i = 0; i < entries; ++i) {
        qint64 next = 0;
        if (!entryValid(package, at, maxEntryBytes, next))
            return false;
        at = next;
    }
    return true;
}

} // namespace orsa
