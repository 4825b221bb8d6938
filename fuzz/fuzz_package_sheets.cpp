// The program's own .xlsx and .ods readers (tare/PackageSheet.h, the Windows build's path), in the
// fuzzer's process: no parsing library runs beneath them, so any fault found is in this code. Each
// input is read as both formats and its kind judged. Whatever the package holds, the result is
// either a refusal with a reason or a table the grid can hold.

#include "FuzzBytes.h"
#include "ScratchFile.h"
#include "tare/PackageSheet.h"

#include <QCoreApplication>

using namespace orsa;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    const fuzz::ScratchFile file(data, size, QStringLiteral(".xlsx"));
    for (const TareFileFormat format : {TareFileFormat::Xlsx, TareFileFormat::Ods}) {
        const TareFileResult result = readPackageTable(file.path(), format);
        if (!result.ok) {
            ORSA_FUZZ_CHECK(!result.error.isEmpty());
            continue;
        }
        ORSA_FUZZ_CHECK(result.error.isEmpty());
        ORSA_FUZZ_CHECK(result.table.rowCount() >= 1 && result.table.rowCount() <= kTareMaxRows);
        ORSA_FUZZ_CHECK(result.rowsRead >= 0 && result.rowsRead <= result.table.rowCount());
    }
    if (const std::optional<ZipPackage> package =
            ZipPackage::fromBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)))) {
        const TareFileFormat kind = packageFormat(*package);
        ORSA_FUZZ_CHECK(kind == TareFileFormat::Xlsx || kind == TareFileFormat::Ods ||
                        kind == TareFileFormat::Unknown);
    }
    return 0;
}
