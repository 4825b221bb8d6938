#include "TareFileChooser.h"

#include <QFileDialog>

namespace orsa {

TareFileChooser TareFileChooser::system() {
    TareFileChooser chooser;
    chooser.save = [](QWidget *parent, const QString &title, const QString &filter, QString *selectedFilter) {
        return QFileDialog::getSaveFileName(parent, title, QString(), filter, selectedFilter);
    };
    chooser.open = [](QWidget *parent, const QString &title, const QString &filter, QString *selectedFilter) {
        return QFileDialog::getOpenFileName(parent, title, QString(), filter, selectedFilter);
    };
    return chooser;
}

} // namespace orsa
