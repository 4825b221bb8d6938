#pragma once

// Firmware files for the tests: blocks blocks of 64 bytes filled with a simple pattern (byte i is
// i * step + start, so that two tests' images differ) and a last block whose checksum is right,
// as a real image ends. Needs orsa_codec.

#include "codec/Crc16.h"
#include "codec/FirmwareFile.h"

#include <QByteArray>

#include <cstdint>

namespace orsa::testing {

inline QByteArray patternFirmwareFile(int blocks, int step, int start) {
    QByteArray file(qsizetype{blocks} * kFirmwareBlockSize, '\0');
    for (qsizetype i = 0; i < file.size(); ++i)
        file[i] = static_cast<char>(i * step + start);
    const qsizetype t = file.size() - kFirmwareBlockSize;
    const uint16_t crc = Crc16Modbus(reinterpret_cast<const uint8_t *>(file.constData()), std::size_t(t + 5));
    file[t + 6] = static_cast<char>(crc);
    file[t + 7] = static_cast<char>(crc >> 8);
    return file;
}

} // namespace orsa::testing
