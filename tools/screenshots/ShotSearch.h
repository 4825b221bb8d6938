#pragma once

// The search dialog of the program's windows, seen as a plain widget, and how many sensors its last
// search found. Kept apart because the dialog's header and the protocol's header cannot meet in one
// translation unit.

class QWidget;

namespace orsa {
class TFMain;
}

namespace orsa::shots {

QWidget *SearchDialog(TFMain &window);
int SearchFound(const QWidget &dialog);

} // namespace orsa::shots
