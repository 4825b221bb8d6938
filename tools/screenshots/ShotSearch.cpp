/*
 * Reaches the search dialog through the main window and reads its count back by a checked cast,
 * giving 0 for a widget of another type.
 */
#include "ShotSearch.h"

#include "dialogs/UDevSel.h"
#include "mainwindow/UMain.h"

namespace orsa::shots {

QWidget *SearchDialog(TFMain &window) {
    return window.Dialogs().FDevSel;
}

int SearchFound(const QWidget &dialog) {
    const auto *search = qobject_cast<const TFDevSel *>(&dialog);
    return search ? search->found() : 0;
}

} // namespace orsa::shots
