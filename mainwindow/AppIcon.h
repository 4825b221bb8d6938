#pragma once

// The program's window icon. Looked for, first match wins:
// 1. "icons" of the data folder of an installed tree, reached from the program's folder
//    (<prefix>/bin -> <prefix>/share/orsa-configurator/icons), so that a moved tree keeps its icon;
// 2. the same folder at the prefix the program was configured with;
// 3. the icon theme ("orsa-configurator" in hicolor, installed with the desktop entry);
// 4. the source tree the program was built from, for developers.
// Needs a QGuiApplication.

#include <QIcon>

namespace orsa {

QIcon AppIcon();

} // namespace orsa
