#pragma once

// How assistive technology (screen readers, GUI automation over AT-SPI) sees the program's own
// controls, which the toolkit alone shows as anonymous fillers and static text:
// - TMyBCP: a push button named by its caption (by its hint when it has no caption), with a Press
//   action;
// - TMyChBox: a check box, or a radio button when it shows the radio pictures, named by its
//   caption, with its checked state and a Toggle action;
// - TClickLabel and THoverImage: a push button (a link when it opens a web address) named by its
//   text, else by its hint, with a Press action; plain text while it is not clickable;
// - TPanel: a panel named by its caption, the label whose buddy the panel is.
// A control that has a label for its buddy takes that label's text as its description (the
// explanation beside a button), unless it has a hint.
// An action does what a left click does, through the same handlers. It runs from the event loop a
// moment after it was asked for, as the toolkit's own buttons do, so that a handler that opens a
// modal dialog or talks to the sensor never keeps the assistive technology waiting for its answer.
// A disabled or hidden control offers no action.

#include <QAccessible>

namespace orsa {

// Registers the interfaces with the toolkit; only the first call does anything. The controls'
// constructors call it, so that every program and test that creates them exposes them this way.
void InstallAccessibleControls();

// Registers an interface factory with the toolkit the first time it is given; later calls with the
// same factory do nothing. For the windows' own factories, which their constructors install.
void InstallAccessibleFactoryOnce(QAccessible::InterfaceFactory factory);

} // namespace orsa
