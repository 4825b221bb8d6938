#pragma once

// Creates the program's windows in their fixed order, the main window first. All of them live until
// the main window is destroyed; the dialogs are its children.

#include "mainwindow/logic/AppOptions.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace orsa {

class TDUT;
class TFMain;
class IWindowHistory;

// `iniPath` is "Form.ini": the maker's web address may be configured there, and the search dialog keeps
// the choice of the fast exchange there.
// The service history of the settings in iniPath, recording with the window's dialogs: the engineer's
// name asked in FEngineer, an entry not saved told in the message dialog. What opening it had to tell
// goes to the status line. CreateAppWindows installs it where the program is built with one.
std::unique_ptr<IWindowHistory> OpenWindowHistory(TFMain &window, const QString &iniPath);

std::unique_ptr<TFMain> CreateAppWindows(TDUT &dut, const AppOptions &options, const QString &iniPath);

// Qt's own dialogs (file, print preview, page set-up) in the language the window will start in, the
// stored one of `iniPath` or the desktop's: the window starts in its built-in Russian without a
// switch, so Russian needs Qt's Russian catalogue here. Called before any window exists, since
// installing a catalogue re-labels the windows there are as a language switch does. Returns the
// start language ("RU", "EN").
QString ApplyQtStartLanguage(const QString &iniPath, const QStringList &desktopLanguages);

} // namespace orsa
