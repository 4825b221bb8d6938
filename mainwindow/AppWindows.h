#pragma once

// Creates the program's windows in their fixed order, the main window first. All of them live until
// the main window is destroyed; the dialogs are its children.

#include "mainwindow/logic/AppOptions.h"

#include <memory>

namespace orsa {

class TDUT;
class TFMain;

// `iniPath` is "Form.ini": the maker's web address may be configured there, and the search dialog keeps
// the choice of the fast exchange there.
std::unique_ptr<TFMain> CreateAppWindows(TDUT &dut, const AppOptions &options, const QString &iniPath);

} // namespace orsa
