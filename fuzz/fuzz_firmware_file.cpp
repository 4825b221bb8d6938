// Firmware files as the user may pick them: any length, any content. An image is accepted only whole
// (all its blocks present, the trailer's checksum right), and then every block lies inside it.

#include "FuzzBytes.h"
#include "codec/FirmwareFile.h"

using namespace orsa;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const auto load = LoadFirmwareFile(bytes);
    if (!load.ok) {
        ORSA_FUZZ_CHECK(load.value.data.isEmpty());
        return 0;
    }
    const FirmwareImage &image = load.value;
    ORSA_FUZZ_CHECK(image.dataBlocks >= kFirmwareMinBlocks - 1 && image.dataBlocks < kFirmwareMaxBlocks);
    ORSA_FUZZ_CHECK(image.data.size() == qsizetype{image.dataBlocks} * kFirmwareBlockSize);
    ORSA_FUZZ_CHECK(bytes.size() == image.data.size() + kFirmwareBlockSize);
    for (int i = 0; i < image.dataBlocks; ++i)
        ORSA_FUZZ_CHECK(image.block(i) ==
                        QByteArrayView(bytes).sliced(qsizetype{i} * kFirmwareBlockSize, kFirmwareBlockSize));
    ORSA_FUZZ_CHECK(image.versionText().contains(QStringLiteral(" - ")));
    return 0;
}
