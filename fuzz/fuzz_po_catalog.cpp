// Translation catalogues: any file in the lang folder is read with libgettextpo through our reader.
// A file is taken whole or refused with a reason; a refused file gives no entries at all.

#include "FuzzBytes.h"
#include "ScratchFile.h"
#include "lang/PoCatalog.h"

using namespace orsa;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    const fuzz::ScratchFile file(data, size, QStringLiteral(".po"));
    const PoCatalog catalog = readPoCatalog(file.path());
    if (!catalog.ok) {
        ORSA_FUZZ_CHECK(catalog.messages.isEmpty() && catalog.language.isEmpty());
        ORSA_FUZZ_CHECK(!catalog.problems.isEmpty());
        return 0;
    }
    for (const PoMessage &message : catalog.messages)
        ORSA_FUZZ_CHECK(!message.translation.isEmpty());
    return 0;
}
