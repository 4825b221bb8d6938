#include "ResizeZones.h"

#include <algorithm>

namespace orsa {

namespace {

constexpr int kEdge = 10;   // depth of an edge zone
constexpr int kCorner = 20; // reach of a corner along an edge

bool movesLeftEdge(ResizeZone zone) {
    return zone == ZoneTopLeft || zone == ZoneBottomLeft || zone == ZoneLeft;
}
bool movesRightEdge(ResizeZone zone) {
    return zone == ZoneTopRight || zone == ZoneRight || zone == ZoneBottomRight;
}
bool movesTopEdge(ResizeZone zone) {
    return zone == ZoneTopLeft || zone == ZoneTop || zone == ZoneTopRight;
}
bool movesBottomEdge(ResizeZone zone) {
    return zone == ZoneBottomRight || zone == ZoneBottom || zone == ZoneBottomLeft;
}

// Zones of the left and right edges first: they own the corners' upper and lower 20 pixels.
ResizeZone sideZone(int x, int y, int w, int h) {
    if (x < kEdge)
        return y < kCorner ? ZoneTopLeft : y > h - kCorner ? ZoneBottomLeft : ZoneLeft;
    if (x > w - kEdge)
        return y < kCorner ? ZoneTopRight : y > h - kCorner ? ZoneBottomRight : ZoneRight;
    return ZoneNone;
}

ResizeZone topBottomZone(int x, int y, int w, int h) {
    if (y < kEdge)
        return x < kCorner ? ZoneTopLeft : x > w - kCorner ? ZoneTopRight : ZoneTop;
    if (y > h - kEdge)
        return x < kCorner ? ZoneBottomLeft : x > w - kCorner ? ZoneBottomRight : ZoneBottom;
    return ZoneNone;
}

} // namespace

ResizeZone ZoneAt(const QPoint &pos, const QSize &size) {
    const ResizeZone side = sideZone(pos.x(), pos.y(), size.width(), size.height());
    return side != ZoneNone ? side : topBottomZone(pos.x(), pos.y(), size.width(), size.height());
}

Qt::CursorShape ZoneCursor(ResizeZone zone) {
    switch (zone) {
    case ZoneTopLeft:
    case ZoneBottomRight:
        return Qt::SizeFDiagCursor;
    case ZoneTopRight:
    case ZoneBottomLeft:
        return Qt::SizeBDiagCursor;
    case ZoneLeft:
    case ZoneRight:
        return Qt::SizeHorCursor;
    case ZoneTop:
    case ZoneBottom:
        return Qt::SizeVerCursor;
    case ZoneNone:
        break;
    }
    return Qt::ArrowCursor;
}

QRect ResizedGeometry(ResizeZone zone, const QRect &start, const QPoint &delta, const QSize &minimum) {
    int width = start.width();
    int height = start.height();
    if (movesRightEdge(zone))
        width = start.width() + delta.x();
    if (movesLeftEdge(zone))
        width = start.width() - delta.x();
    if (movesBottomEdge(zone))
        height = start.height() + delta.y();
    if (movesTopEdge(zone))
        height = start.height() - delta.y();
    width = std::max(width, minimum.width());
    height = std::max(height, minimum.height());

    // A moved left or top edge follows the pointer until the minimum holds, then the right or
    // bottom edge pins it: left + width stays as it was at the press.
    const int left = movesLeftEdge(zone) ? start.left() + start.width() - width : start.left();
    const int top = movesTopEdge(zone) ? start.top() + start.height() - height : start.top();
    return {left, top, width, height};
}

} // namespace orsa
