#include "FirmwareFileRead.h"

#include "catalog/uresstr.h"

#include "files/RegularFile.h"
#include "prototext/ProtocolTexts.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace orsa {

Loaded<FirmwareImage> ReadFirmwareFile(const QString &path, const QString &shownName) {
    using Load = Loaded<FirmwareImage>;
    const Loaded<QByteArray> bytes = ReadRegularFile(path, kFirmwareMaxFileBytes);
    if (!bytes) {
        // A file longer than an image can be is told in blocks, as the loader tells it.
        const bool tooLong = bytes.error == FileTooLargeText(kFirmwareMaxFileBytes);
        return Load::failure(
            FirmwareFileErrorText(shownName, tooLong ? FirmwareTooLongReason() : bytes.error));
    }
    Load load = LoadFirmwareFile(*bytes);
    if (load.contentFault)
        return Load::contentFailure(msg(msg_ffwupd_file_corrupt));
    if (!load)
        return Load::failure(FirmwareFileErrorText(shownName, load.error));
    // What the service history records of the file besides its image.
    load.value.fileName = QFileInfo(path).fileName();
    load.value.fileSize = bytes->size();
    load.value.sha256 = QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256).toHex();
    return load;
}

} // namespace orsa
