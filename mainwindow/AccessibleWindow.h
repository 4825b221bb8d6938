#pragma once

// How assistive technology sees the main window: as the program's frame (a plain widget would be a
// nameless filler), named by its window title.

namespace orsa {

// Registers the interface with the toolkit; only the first call does anything. The main window's
// constructor calls it.
void InstallAccessibleMainWindow();

} // namespace orsa
