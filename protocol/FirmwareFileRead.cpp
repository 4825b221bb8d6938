#include "FirmwareFileRead.h"

#include "catalog/uresstr.h"

#include "files/RegularFile.h"
#include "prototext/ProtocolTexts.h"

#include <QCryptographicHash>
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
    const Loaded<QByteArray> bytes = ReadRegularFile(path, kFirmwareMaxFileBytes);
    if (!bytes) {
        // A file longer than an image can be is told in blocks, as the loader tells it.
        const bool tooLong = bytes.error == FileTooLargeText(kFirmwareMaxFileBytes);
        read.error = tooLong ? FirmwareReadError::TooLong : FirmwareReadError::CannotOpen;
        read.reason = tooLong ? FirmwareTooLongReason() : bytes.error;
        return read;
    }
    FirmwareLoad load = LoadFirmwareFile(*bytes);
    read.error = fromLoader(load.error);
    if (read.error == FirmwareReadError::TooLong)
        read.reason = FirmwareTooLongReason();
    if (read.ok()) {
        read.image = std::move(load.image);
        read.image.fileName = QFileInfo(path).fileName();
        read.image.fileSize = bytes->size();
        read.image.sha256 = QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256).toHex();
    }
    return read;
}

QString FirmwareReadErrorText(const FirmwareRead &read, const QString &shownName) {
    switch (read.error) {
    case FirmwareReadError::None:
        return {};
    case FirmwareReadError::CannotOpen:
    case FirmwareReadError::TooLong:
        return FirmwareFileErrorText(shownName, read.reason);
    case FirmwareReadError::Corrupt:
        break;
    }
    return msg(msg_ffwupd_file_corrupt);
}

} // namespace orsa
