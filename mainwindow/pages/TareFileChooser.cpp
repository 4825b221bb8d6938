/*
 * Fills both callbacks with Qt's modal file dialogs, which are given no start folder and return an
 * empty string when the user cancels.
 */
#include "TareFileChooser.h"

#include <QFileDialog>

namespace orsa {

TareFileChooser TareFileChooser::system() {
    TareFileChooser chooser;
    chooser.save = [](QWidget *parent, const QString &title, const QString &filter) {
        return QFileDialog::getSaveFileName(parent, title, QString(), filter);
    };
    chooser.open = [](QWidget *parent, const QString &title, const QString &filter) {
        return QFileDialog::getOpenFileName(parent, title, QString(), filter);
    };
    return chooser;
}

} // namespace orsa
