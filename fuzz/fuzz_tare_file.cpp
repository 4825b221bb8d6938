// Tare tables read from files, as the tare page and orsa-cli read them: the input is written under
// the name ORSA_FUZZ_SUFFIX gives (.csv, .xls, .xlsx), and the content decides which reader takes it
// (a workbook is recognised by its content whatever its name). Whatever the file holds, the result is
// either a refusal with a reason or a table the grid can hold.
// The spreadsheet libraries run in the reader process (orsa-sheet-reader beside the target) as in
// the program, so a fault of theirs shows as a refusal; ORSA_FUZZ_IN_PROCESS=1 keeps them in the
// fuzzer's process to hunt such faults.

#include "FuzzBytes.h"
#include "ScratchFile.h"
#include "tare/IsolatedRead.h"
#include "tare/TareFile.h"

#include <QCoreApplication>
#include <QtGlobal>

using namespace orsa;

// The reader process is looked for beside the running program, which needs an application object.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    static QCoreApplication app(*argc, *argv);
    setIsolatedReading(!qEnvironmentVariableIsSet("ORSA_FUZZ_IN_PROCESS"));
    return 0;
}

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
