#pragma once

// Reading the firmware file the user chose: the file's bytes go to the firmware loader, which
// checks size and checksum. A file far too long for any firmware is not read beyond what proves it.

#include "codec/FirmwareFile.h"

#include <QString>

namespace orsa {

enum class FirmwareReadError {
    None,
    CannotOpen, // missing, unreadable, or a read failed
    TooLong,    // more than 638 blocks
    Corrupt,    // fewer than 64 blocks, a short last block, or a checksum mismatch
};

struct FirmwareRead {
    FirmwareReadError error = FirmwareReadError::None;
    FirmwareImage image;
    QString reason; // why a file could not be taken: the system's words, or its length
    bool ok() const { return error == FirmwareReadError::None; }
};

FirmwareRead ReadFirmwareFile(const QString &path);

} // namespace orsa
