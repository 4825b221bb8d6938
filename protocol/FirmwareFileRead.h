#pragma once

// Reading the firmware file the user chose: the file's bytes go to the firmware loader, which
// checks size and checksum. Only a regular file is read, and a file far too long for any firmware
// is not read beyond what proves it.

#include "codec/FirmwareFile.h"

#include <QString>

namespace orsa {

enum class FirmwareReadError {
    None,
    CannotOpen, // missing, unreadable, no regular file, more than 638 blocks, or a read failed
    TooLong,    // more than 638 blocks
    Corrupt,    // fewer than 64 blocks, a short last block, or a checksum mismatch
};

struct FirmwareRead {
    FirmwareReadError error = FirmwareReadError::None;
    FirmwareImage image;
    QString reason; // why a file could not be taken: the system's words, what the file is, or its length
    bool ok() const { return error == FirmwareReadError::None; }
};

FirmwareRead ReadFirmwareFile(const QString &path);
// Why the file shown by that name was refused; empty for a file that was taken. The window and
// orsa-cli read and tell a firmware file the same way.
QString FirmwareReadErrorText(const FirmwareRead &read, const QString &shownName);

} // namespace orsa
