// Tare tables read from files, as the tare page and orsa-cli read them: the input is written under
// the name ORSA_FUZZ_SUFFIX gives (.csv, .xls, .xlsx), and the content decides which reader takes it
// (a workbook is recognised by its content whatever its name). Whatever the file holds, the result is
// either a refusal with a reason or a table the grid can hold.

#include "FuzzBytes.h"
#include "ScratchFile.h"
#include "mainwindow/tare/TareFile.h"

using namespace orsa;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    const fuzz::ScratchFile file(data, size, QStringLiteral(ORSA_FUZZ_SUFFIX));
    const TareFileResult result = readTareFile(file.path());
    if (!result.ok) {
        ORSA_FUZZ_CHECK(!result.error.isEmpty());
        return 0;
    }
    ORSA_FUZZ_CHECK(result.error.isEmpty());
    ORSA_FUZZ_CHECK(result.table.rowCount() >= 1 && result.table.rowCount() <= kTareMaxRows);
    ORSA_FUZZ_CHECK(result.rowsRead >= 0 && result.rowsRead <= result.table.rowCount());
    return 0;
}
