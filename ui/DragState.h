#pragma once

// Moving a borderless window by its title: a left-button press remembers where the pointer grips
// the window; each later move puts the window where the point under the pointer stays put; a
// left-button release ends the drag. Other buttons neither start nor end it. Positions are in
// screen coordinates, so a window manager that moves the window late cannot make it jump.

#include <QPoint>

#include <optional>

namespace orsa {

class DragState {
public:
    // True when the press starts a drag.
    bool press(Qt::MouseButton button, const QPoint &pointer, const QPoint &windowPos);
    // The window's new position, while dragging.
    std::optional<QPoint> move(const QPoint &pointer) const;
    // True when the release ends a drag.
    bool release(Qt::MouseButton button);

    bool dragging() const { return m_dragging; }

private:
    bool m_dragging = false;
    QPoint m_grip; // pointer minus window position at the press
};

} // namespace orsa
