#include "FirmwareFileRead.h"

#include "prototext/ProtocolTexts.h"

#include <QFile>

namespace orsa {

namespace {

// One byte more than the largest firmware file is enough to know that a file is too long.
constexpr qint64 kReadLimit = qint64{kFirmwareMaxBlocks} * kFirmwareBlockSize + 1;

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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.error = FirmwareReadError::CannotOpen;
        read.reason = file.errorString();
        return read;
    }
    const QByteArray bytes = file.read(kReadLimit);
    if (file.error() != QFileDevice::NoError) {
        read.error = FirmwareReadError::CannotOpen;
        read.reason = file.errorString();
        return read;
    }
    FirmwareLoad load = LoadFirmwareFile(bytes);
    read.error = fromLoader(load.error);
    if (read.error == FirmwareReadError::TooLong)
        read.reason = FirmwareTooLongReason();
    if (read.ok())
        read.image = std::move(load.image);
    return read;
}

} // namespace orsa
