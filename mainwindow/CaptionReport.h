#pragma once

// What `orsa-configurator --print-captions` prints: the captions the main window shows once it has
// started (in the language stored in "Form.ini", else the desktop's), and the catalogue they came
// from. It lets an installation be checked without a display: a wrong language or a catalogue that
// was not found shows in the text.

#include <QString>

class QWidget;

namespace orsa {

// One "name: text" line per caption: the language switch, the title, every menu button offered, the
// status line, then "catalogue: <path>" (or "catalogue: built-in" when no catalogue is in use).
QString CaptionReport(const QWidget &window);

} // namespace orsa
