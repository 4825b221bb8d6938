/*
 * Lists the members of a zip package from its central directory, checking each offset and length
 * against the package before using it. The end record, searched for from the back, gives the
 * number of records and the place of the first; entryAt then checks one record at a time and hands
 * back where the next begins. One bad record refuses the whole package.
 */
#include "ZipBounds.h"

namespace orsa {

namespace {

constexpr qsizetype kEndRecordBytes = 22;
// The comment's length field has 16 bits, so the end record starts at most this far before its
// latest possible place.
constexpr qsizetype kMaxEndComment = 0xFFFF;
constexpr qsizetype kCentralRecordBytes = 46;
constexpr qsizetype kLocalHeaderBytes = 30;
constexpr char kEndSignature[] = "PK\x05\x06";
constexpr char kCentralSignature[] = "PK\x01\x02";
constexpr char kLocalSignature[] = "PK\x03\x04";

// Little-endian, so the highest byte is taken first: bytes 34 12 give 0x1234. The range is not
// checked here; callers do that beforehand.
uint32_t le(QByteArrayView bytes, qsizetype at, int width) {
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// Subtracting from the size, once at is known not to exceed it, avoids a sum that could overflow.
bool within(QByteArrayView bytes, qint64 at, qint64 length) {
    return at >= 0 && length >= 0 && at <= bytes.size() && length <= bytes.size() - at;
}

bool hasSignature(QByteArrayView bytes, qint64 at, const char *signature) {
    return within(bytes, at, 4) && bytes.sliced(at, 4) == QByteArrayView(signature, 4);
}

// One central directory record at at and the entry it describes; its size in next.
std::optional<ZipEntry> entryAt(QByteArrayView package, qint64 at, qint64 maxEntryBytes, qint64 &next) {
    if (!within(package, at, kCentralRecordBytes) || !hasSignature(package, at, kCentralSignature))
        return std::nullopt;
    ZipEntry entry;
    entry.flags = static_cast<uint16_t>(le(package, at + 8, 2));
    entry.method = static_cast<uint16_t>(le(package, at + 10, 2));
    entry.crc = le(package, at + 16, 4);
    entry.compressed = le(package, at + 20, 4);
    entry.uncompressed = le(package, at + 24, 4);
    const qint64 nameBytes = le(package, at + 28, 2);
    const qint64 local = le(package, at + 42, 4);
    // Name, extra field and comment follow the fixed part, so their three lengths lead to the next
    // record. The sum is 64-bit and cannot wrap.
    next = at + kCentralRecordBytes + nameBytes + le(package, at + 30, 2) + le(package, at + 32, 2);
    if (entry.uncompressed > maxEntryBytes || !within(package, at, next - at))
        return std::nullopt;
    if (!hasSignature(package, local, kLocalSignature) || !within(package, local, kLocalHeaderBytes))
        return std::nullopt;
    // The local header has its own name and extra lengths, which may differ from the central
    // record's. With local at 100, an 8-byte name and no extra field, the data starts at 138.
    entry.dataOffset = local + kLocalHeaderBytes + le(package, local + 26, 2) + le(package, local + 28, 2);
    if (!within(package, entry.dataOffset, entry.compressed))
        return std::nullopt;
    entry.name = package.sliced(at + kCentralRecordBytes, nameBytes).toByteArray();
    return entry;
}

} // namespace

std::optional<QList<ZipEntry>> zipEntries(QByteArrayView package, qint64 maxEntryBytes) {
    const qsizetype searchFrom = package.size() - kEndRecordBytes;
    if (searchFrom < 0)
        return std::nullopt;
    const qsizetype searchTo = searchFrom > kMaxEndComment ? searchFrom - kMaxEndComment : 0;
    qsizetype end = -1;
    // Starting at searchFrom leaves room for a full end record, so the fields read from it below
    // lie inside the package.
    for (qsizetype at = searchFrom; at >= searchTo && end < 0; --at) {
        if (hasSignature(package, at, kEndSignature))
            end = at;
    }
    if (end < 0)
        return std::nullopt;
    const int count = static_cast<int>(le(package, end + 10, 2));
    qint64 at = le(package, end + 16, 4);
    QList<ZipEntry> entries;
    // A count of 0 gives an empty list, which is still an accepted package.
    for (int i = 0; i < count; ++i) {
        qint64 next = 0;
        std::optional<ZipEntry> entry = entryAt(package, at, maxEntryBytes, next);
        if (!entry)
            return std::nullopt;
        entries.append(*std::move(entry));
        at = next;
    }
    return entries;
}

bool zipBoundsValid(QByteArrayView package, qint64 maxEntryBytes) {
    return zipEntries(package, maxEntryBytes).has_value();
}

} // namespace orsa
