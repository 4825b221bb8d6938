#pragma once

// Resizing the borderless main window by its border grip: which zone of the border the pointer is
// over, and the window's new geometry while a zone is dragged. Pure arithmetic, no widgets.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

namespace orsa {

// The eight grip zones, clockwise from the top-left corner; ZoneNone where no test holds.
enum ResizeZone {
    ZoneNone = 0,
    ZoneTopLeft = 1,
    ZoneTop = 2,
    ZoneTopRight = 3,
    ZoneRight = 4,
    ZoneBottomRight = 5,
    ZoneBottom = 6,
    ZoneBottomLeft = 7,
    ZoneLeft = 8,
};

// The zone under the pointer at `pos` (client coordinates of the border panel of `size`). The
// corners reach 20 pixels along each edge, the edges 10 pixels inwards.
ResizeZone ZoneAt(const QPoint &pos, const QSize &size);

// The pointer shape shown over a zone; Qt::ArrowCursor for ZoneNone.
Qt::CursorShape ZoneCursor(ResizeZone zone);

// The window's geometry when `zone` has been dragged by `delta` from `start`. The size never falls
// below `minimum`; once it is held there, the edge opposite the dragged one stays where it was.
QRect ResizedGeometry(ResizeZone zone, const QRect &start, const QPoint &delta, const QSize &minimum);

} // namespace orsa
