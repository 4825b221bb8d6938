/*
 * Turns mouse events on the grip panel into new geometry for the window. Hovering picks the zone,
 * a left press freezes the zone, the pointer position and the geometry, and each move until the
 * release computes the size anew from that frozen start.
 */
#include "BorderResize.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace orsa {

TBorderResize::TBorderResize(QWidget *window, QWidget *grip)
    : QObject(window), m_window(window), m_grip(grip) {
    // Without tracking, moves arrive only while a button is held, and no zone could be picked by
    // hovering.
    m_grip->setMouseTracking(true);
    m_grip->installEventFilter(this);
}

bool TBorderResize::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_grip)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        press(mouse->button(), mouse->globalPosition().toPoint());
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        move(mouse->position().toPoint(), mouse->globalPosition().toPoint());
        return true;
    }
    case QEvent::MouseButtonRelease:
        release(static_cast<QMouseEvent *>(event)->button());
        return true;
    default:
        return false;
    }
}

void TBorderResize::press(Qt::MouseButton button, const QPoint &globalPos) {
    // A second left press during a drag must not replace the starting point.
    if (button != Qt::LeftButton || m_resizing)
        return;
    m_resizing = true;
    m_pressPos = globalPos;
    m_startGeometry = m_window->geometry();
}

void TBorderResize::move(const QPoint &pos, const QPoint &globalPos) {
    if (m_resizing)
        resizeTo(globalPos);
    const ResizeZone zone = ZoneAt(pos, m_grip->size());
    if (zone == ZoneNone)
        return;
    m_grip->setCursor(ZoneCursor(zone));
    // The zone stays fixed during a drag; otherwise crossing another zone would switch the edge
    // being dragged.
    if (!m_resizing)
        m_zone = zone;
}

void TBorderResize::release(Qt::MouseButton button) {
    if (button == Qt::LeftButton)
        m_resizing = false;
}

void TBorderResize::resizeTo(const QPoint &globalPos) {
    // The offset counts from the press, not from the previous move: pressed at (100, 50) and now
    // at (130, 60), it is (30, 10), so rounding or clamping does not add up.
    m_window->setGeometry(
        ResizedGeometry(m_zone, m_startGeometry, globalPos - m_pressPos, m_window->minimumSize()));
    // Growing to the left repaints late on some systems unless the queued paints run now.
    if (m_zone == ZoneBottomLeft || m_zone == ZoneLeft)
        QCoreApplication::processEvents();
}

} // namespace orsa
