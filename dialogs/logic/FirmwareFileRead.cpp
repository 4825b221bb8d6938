#include "FirmwareFileRead.h"

#include "files/RegularFile.h"

#include <QFileInfo>

namespace orsa {

namespace {

FirmwareReadError fromLoader(FirmwareFileError error) {
    switch (error) {
    case FirmwareFileError::None:
        return FirmwareReadError::None;
    case FirmwareFileError::TooLong:
        return FirmwareReadError::TooLong;
    case FirmwareFileError::Corrupt:
        break;
    }
    return FirmwareReadError::Corrupt;
}

} // namespace

FirmwareRead ReadFirmwareFile(const QString &path) {
    FirmwareRead read;
    const Loaded<QByteArray> bytes =
        named(ReadRegularFile(path, kFirmwareMaxFileBytes), QFileInfo(path).fileName());
    if (!bytes) {
        read.error = FirmwareReadError::CannotOpen;
        read.reason = bytes.error;
        return read;
    }
    FirmwareLoad load = LoadFirmwareFile(*bytes);
    read.error = fromLoader(load.error);
    if (read.ok())
        read.image = std::move(load.image);
    return read;
}

} // namespace orsa
