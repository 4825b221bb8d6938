/*
 * Turns the bytes of a firmware file into a FirmwareImage or a refusal with a translated reason.
 * LoadFirmwareFile checks the size first, then the checksum, and only then splits the file into
 * data blocks and the fields of the trailer block. The image's methods work on what was loaded:
 * versionText formats the trailer's fields and block hands out pieces of the data.
 */
#include "FirmwareFile.h"

#include "Crc16.h"

#include <QCoreApplication>

namespace orsa {

namespace {

// Trailer offsets.
constexpr int kMajor = 0;
constexpr int kMinor = 1;
constexpr int kBuild = 2;
constexpr int kDate = 4;
constexpr int kCrc = 6;
constexpr int kCheckedTrailerBytes = 5; // the date's high byte lies outside the checked range

uint16_t le16(QByteArrayView bytes, qsizetype at) {
    // The casts to uint8_t come first because char may be signed: 0x80 would otherwise widen to
    // 0xFF80 and overwrite the high byte.
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                 (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

// The year takes six bits here, so it runs from 2000 to 2063 and needs no padding. Word 0x32CF
// splits into day 15, month 6 and year 25, giving 20250615.
QString FirmwareFileDateText(uint16_t word) {
    const int day = word & 0x1F;
    const int month = (word >> 5) & 0x0F;
    const int year = 2000 + ((word >> 9) & 0x3F);
    return QString::number(year) + twoDigits(month) + twoDigits(day);
}

QString FirmwareImage::versionText() const {
    return QStringLiteral("%1.%2.%3 - %4").arg(major).arg(minor).arg(build).arg(FirmwareFileDateText(date));
}

// i must lie in 0..dataBlocks - 1. The view points into data, so it must not outlive the image or
// a change to its data.
QByteArrayView FirmwareImage::block(int i) const {
    return QByteArrayView(data).sliced(qsizetype{i} * kFirmwareBlockSize, kFirmwareBlockSize);
}

Loaded<FirmwareImage> LoadFirmwareFile(QByteArrayView bytes) {
    using Load = Loaded<FirmwareImage>;
    // Rounded up, so a partial block counts as one: 40833 bytes make 639 blocks and are too long,
    // not merely uneven.
    const qsizetype blocks = (bytes.size() + kFirmwareBlockSize - 1) / kFirmwareBlockSize;
    if (blocks > kFirmwareMaxBlocks)
        return Load::failure(FirmwareTooLongReason());
    if (blocks < kFirmwareMinBlocks)
        return Load::contentFailure(
            QCoreApplication::translate("FirmwareFile", "файл короче %1 блоков").arg(kFirmwareMinBlocks));
    // A short last block would leave part of a block undefined: such a file is damaged.
    if (bytes.size() % kFirmwareBlockSize != 0)
        return Load::contentFailure(
            QCoreApplication::translate("FirmwareFile", "последний блок короче %1 байт")
                .arg(kFirmwareBlockSize));
    // The size checks above make this offset valid; an empty file would give -64. With 64 blocks
    // the trailer starts at 4032, the checksum covers bytes 0..4036 and is stored at 4038.
    const qsizetype trailer = (blocks - 1) * kFirmwareBlockSize;
    const uint16_t crc = Crc16Modbus(reinterpret_cast<const uint8_t *>(bytes.data()),
                                     static_cast<std::size_t>(trailer + kCheckedTrailerBytes));
    if (crc != le16(bytes, trailer + kCrc))
        return Load::contentFailure(
            QCoreApplication::translate("FirmwareFile", "контрольная сумма не сходится"));
    FirmwareImage image;
    // A copy of its own, so the image does not depend on the caller's buffer. The trailer is left
    // out, hence one block fewer in dataBlocks.
    image.data = bytes.first(trailer).toByteArray();
    image.dataBlocks = static_cast<int>(blocks - 1);
    image.major = static_cast<uint8_t>(bytes[trailer + kMajor]);
    image.minor = static_cast<uint8_t>(bytes[trailer + kMinor]);
    image.build = le16(bytes, trailer + kBuild);
    image.date = le16(bytes, trailer + kDate);
    image.crc = crc;
    return Load::success(std::move(image));
}

QString FirmwareTooLongReason() {
    return QCoreApplication::translate("FirmwareFile", "файл длиннее %1 блоков по %2 байта (%3 байт)")
        .arg(kFirmwareMaxBlocks)
        .arg(kFirmwareBlockSize)
        .arg(kFirmwareMaxBlocks * kFirmwareBlockSize);
}

} // namespace orsa
