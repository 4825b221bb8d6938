#pragma once

#include <QString>

namespace orsa {

// The program's version as the about box shows it after the catalogue's word for "version"
// (ORSA_VERSION_TEXT of the top CMakeLists.txt).
extern const char kAppVersionText[];

// The about box's version line in the current interface language.
QString appVersionLine();

} // namespace orsa
