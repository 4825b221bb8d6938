/*
 * Reads a zip archive from a file or from bytes and hands out its members unpacked and checked.
 * The path is read, then fromBytes, which has zipEntries list the records before it takes over the
 * bytes; after that, member looks a name up through find, slices the packed data out of the kept
 * bytes and unpacks it. The entries hold offsets into those bytes, so the two are set together and
 * must stay together. Damage in one member shows only when that member is asked for.
 */
#include "ZipPackage.h"

#include "files/RegularFile.h"

#include <QCoreApplication>

#include <zlib.h>

namespace orsa {

namespace {

constexpr uint16_t kEncrypted = 0x0001;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;

// Raw deflate data (no zlib header) that must unpack to exactly `size` bytes: a member that claims
// less than it holds is cut off there and refused, so no record can make this unpack more.
std::optional<QByteArray> inflateExactly(QByteArrayView packed, qint64 size) {
    QByteArray out(size, Qt::Uninitialized);
    // One spare byte tells a stream that goes on past the record's size from one that ends there.
    char spare = 0;
    z_stream stream{};
    // Negative window bits make zlib expect raw deflate data, as zip members hold it; with the
    // positive value it would look for a zlib header and fail.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = static_cast<uInt>(size);
    int status = inflate(&stream, Z_FINISH);
    // A full buffer alone does not tell whether the stream is over, since its end code may still
    // be unread. The second call lets it finish; for size 10, a stream that holds 11 bytes ends
    // with total_out 11 and is refused below.
    if (status != Z_STREAM_END && stream.avail_out == 0) {
        stream.next_out = reinterpret_cast<Bytef *>(&spare);
        stream.avail_out = 1;
        status = inflate(&stream, Z_FINISH);
    }
    const bool whole = status == Z_STREAM_END && stream.total_out == static_cast<uLong>(size);
    inflateEnd(&stream);
    if (!whole)
        return std::nullopt;
    return out;
}

uint32_t crcOf(const QByteArray &bytes) {
    return static_cast<uint32_t>(crc32(crc32(0, nullptr, 0),
                                       reinterpret_cast<const Bytef *>(bytes.constData()),
                                       static_cast<uInt>(bytes.size())));
}

} // namespace

Loaded<ZipPackage> ZipPackage::read(const QString &path) {
    Loaded<QByteArray> bytes = ReadRegularFile(path, kMaxPackageBytes);
    if (!bytes)
        return Loaded<ZipPackage>::from(bytes);
    std::optional<ZipPackage> package = fromBytes(std::move(bytes.value));
    if (!package)
        return Loaded<ZipPackage>::failure(QCoreApplication::translate(
            "TareFile", "пакет повреждён: записи о размерах не сходятся с файлом"));
    return Loaded<ZipPackage>::success(*std::move(package));
}

std::optional<ZipPackage> ZipPackage::fromBytes(QByteArray bytes) {
    std::optional<QList<ZipEntry>> entries = zipEntries(bytes, kMaxMemberBytes);
    if (!entries)
        return std::nullopt;
    ZipPackage package;
    package.m_bytes = std::move(bytes);
    package.m_entries = *std::move(entries);
    return package;
}

// The pointer leads into m_entries, so it must not outlive the package. An exact match wins at
// once, even after a caseless one was seen.
const ZipEntry *ZipPackage::find(QByteArrayView name) const {
    const ZipEntry *caseless = nullptr;
    int caselessCount = 0;
    for (const ZipEntry &entry : m_entries) {
        if (entry.name == name)
            return &entry;
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0) {
            caseless = &entry;
            ++caselessCount;
        }
    }
    // Two caseless matches are ambiguous: with a.xml and A.XML stored, asking for A.xml finds
    // nothing.
    return caselessCount == 1 ? caseless : nullptr;
}

std::optional<QByteArray> ZipPackage::member(QByteArrayView name) const {
    const ZipEntry *entry = find(name);
    if (!entry || (entry->flags & kEncrypted))
        return std::nullopt;
    // sliced does not clamp its range, so offset and length must already fit m_bytes; this relies
    // on zipEntries having accepted the records.
    const QByteArrayView packed = QByteArrayView(m_bytes).sliced(entry->dataOffset, entry->compressed);
    std::optional<QByteArray> bytes;
    if (entry->method == kStored && entry->compressed == entry->uncompressed)
        bytes = packed.toByteArray();
    else if (entry->method == kDeflated)
        bytes = inflateExactly(packed, entry->uncompressed);
    // bytes is still unset here for another method, or for a stored member whose two sizes differ.
    if (!bytes || crcOf(*bytes) != entry->crc)
        return std::nullopt;
    return bytes;
}

} // namespace orsa
