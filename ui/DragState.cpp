/*
 * Keeps the pointer's offset from the window's corner during a drag: a press at (150, 120) on a
 * window at (100, 100) stores (50, 20), so moving to (170, 130) returns (120, 110).
 */
#include "DragState.h"

namespace orsa {

bool DragState::press(Qt::MouseButton button, const QPoint &pointer, const QPoint &windowPos) {
    if (button != Qt::LeftButton)
        return false;
    m_dragging = true;
    m_grip = pointer - windowPos;
    return true;
}

std::optional<QPoint> DragState::move(const QPoint &pointer) const {
    if (!m_dragging)
        return std::nullopt;
    return pointer - m_grip;
}

bool DragState::release(Qt::MouseButton button) {
    if (button != Qt::LeftButton || !m_dragging)
        return false;
    m_dragging = false;
    return true;
}

} // namespace orsa
