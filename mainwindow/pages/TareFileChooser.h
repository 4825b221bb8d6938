#pragma once

// How the tare page asks for a file name: the platform's open and save dialogs, or whatever a test
// puts in their place. An empty name means the user cancelled. A save dialog tells through
// selectedFilter (when given) the filter the user left chosen; a test's chooser may leave it as it is.

#include <QString>

#include <functional>

class QWidget;

namespace orsa {

struct TareFileChooser {
    using Ask = std::function<QString(QWidget *parent, const QString &title, const QString &filter,
                                      QString *selectedFilter)>;

    Ask save; // SDTarTblExport
    Ask open; // ODTarTblImport

    // The platform's file dialogs.
    static TareFileChooser system();
};

} // namespace orsa
