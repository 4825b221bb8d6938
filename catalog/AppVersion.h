#pragma once

#include <QString>

namespace orsa {

// The program's version as the about box shows it after the catalogue's word for "version".
inline constexpr char kAppVersionText[] = "2.1.0 (2019-03-05)";

// The about box's version line in the current interface language.
QString appVersionLine();

} // namespace orsa
