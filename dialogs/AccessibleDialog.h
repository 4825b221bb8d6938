#pragma once

// How assistive technology sees the program's borderless dialogs: as dialogs named by the title
// their own title bar shows (which the confirmation dialog changes with every question), not by the
// window title the window system would show, which is hidden.

namespace orsa {

// Registers the interface with the toolkit; only the first call does anything. The dialogs'
// constructor calls it.
void InstallAccessibleDialogs();

} // namespace orsa
