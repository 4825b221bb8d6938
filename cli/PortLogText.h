#pragma once

// The port log's own texts are Russian, as the serial link writes them for the configurator's log
// window. On a terminal with --lang en the lines are shown in the interface language.

#include <QString>

namespace orsa::cli {

// The line with every known text of the serial link in the current language; bytes, times, port
// names and unknown texts stay as they are.
QString PortLogLineText(const QString &line);

} // namespace orsa::cli
