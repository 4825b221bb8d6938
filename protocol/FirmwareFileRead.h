#pragma once

// Reading the firmware file the user chose: the file's bytes go to the firmware loader, which
// checks size and checksum. Only a regular file is read, and a file far too long for any firmware
// is not read beyond what proves it.

#include "codec/FirmwareFile.h"
#include "files/Outcome.h"

#include <QString>

namespace orsa {

// The image of the file the user chose, or the message that refuses it, the file named as the user
// sees it (shownName): "Ошибка открытия файла: fw.bin: why" for a file that cannot be taken (missing,
// no regular file, unreadable, longer than any firmware), the damaged file's text for a content
// fault. The window and orsa-cli read and tell a firmware file the same way.
Loaded<FirmwareImage> ReadFirmwareFile(const QString &path, const QString &shownName);

} // namespace orsa
