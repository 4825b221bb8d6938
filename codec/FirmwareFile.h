#pragma once

// A firmware file as the bootloader takes it: 64-byte blocks, the last one a trailer with version,
// build date and the CRC of everything before its checksum. Pure: bytes in, image or refusal out.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace orsa {

constexpr int kFirmwareBlockSize = 64;
constexpr int kFirmwareMinBlocks = 64;  // trailer included
constexpr int kFirmwareMaxBlocks = 638; // trailer included
// The largest firmware file: a file that holds more is not read beyond this and one byte.
constexpr qint64 kFirmwareMaxFileBytes = qint64{kFirmwareMaxBlocks} * kFirmwareBlockSize;
// The bootloader needs at least this many data blocks before a transfer is worth starting.
constexpr int kFirmwareMinDataBlocks = 64;

enum class FirmwareFileError {
    None,
    TooLong, // more than 638 blocks: refused like a file that cannot be opened
    Corrupt, // fewer than 64 blocks, a short last block, or a checksum mismatch
};

struct FirmwareImage {
    QByteArray data; // the data blocks, sent as they are
    int dataBlocks = 0;
    uint8_t major = 0;
    uint8_t minor = 0;
    uint16_t build = 0;
    uint16_t date = 0; // bits 0..4 day, 5..8 month, 9..14 year - 2000; bit 15 ignored
    uint16_t crc = 0;
    // The file it was read from (ReadFirmwareFile), for the service history's entry of the update.
    QString fileName; // without its folder
    qint64 fileSize = 0;
    QByteArray sha256; // lower-case hexadecimal

    // "major.minor.build - YYYYMMDD", the text after "Загружен файл v. ".
    QString versionText() const;
    // Block i of the data (64 bytes).
    QByteArrayView block(int i) const;
};

struct FirmwareLoad {
    FirmwareFileError error = FirmwareFileError::None;
    FirmwareImage image;
    bool ok() const { return error == FirmwareFileError::None; }
};

FirmwareLoad LoadFirmwareFile(QByteArrayView bytes);

// The date word of a firmware file as YYYYMMDD; no calendar check (all bits set give 20631531).
QString FirmwareFileDateText(uint16_t word);

} // namespace orsa
