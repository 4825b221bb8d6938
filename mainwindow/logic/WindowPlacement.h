#pragma once

// Where a window that belongs beside the main window opens, from the screen's free area and the
// main window's frame alone, so that the rule is tested without a screen.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace orsa {

// The gap left between the main window and a window placed beside it.
inline constexpr int kBesideGapPx = 8;

// The top-left corner for a window of `size` beside `owner` on `screen` (its free area): right of
// the owner where the screen has room for the whole window, else left of it; where neither side
// has room, against the screen's edge on the side with more room, so that it covers as little of
// the owner as it can. Its top is the owner's, moved as little as needed to keep the window on the
// screen; a window larger than the screen starts at the screen's top-left corner.
QPoint BesideWindow(const QRect &screen, const QRect &owner, const QSize &size, int gap = kBesideGapPx);

} // namespace orsa
