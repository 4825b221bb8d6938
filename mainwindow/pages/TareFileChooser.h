#pragma once

// How the tare page asks for a file name: the platform's open and save dialogs, or whatever a test
// puts in their place. An empty name means the user cancelled.

#include <QString>

#include <functional>

class QWidget;

namespace orsa {

struct TareFileChooser {
    using Ask = std::function<QString(QWidget *parent, const QString &title, const QString &filter)>;

    Ask save; // SDTarTblExport
    Ask open; // ODTarTblImport

    // The platform's file dialogs.
    static TareFileChooser system();
};

} // namespace orsa
