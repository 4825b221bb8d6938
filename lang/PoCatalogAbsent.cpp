// The catalogue reader in a build without libgettextpo (so far only the Windows build, which has no
// Windows build of it yet): no catalogue is readable, so the programs keep their built-in Russian texts.
#include "PoCatalog.h"

namespace orsa {

PoCatalog readPoCatalog(const QString &path) {
    PoCatalog catalog;
    catalog.problems.append(path +
                            QLatin1String(": error: this build reads no catalogues (no libgettextpo)"));
    catalog.error = catalog.problems.join(u'\n');
    return catalog;
}

} // namespace orsa
