#pragma once

// Resizes a borderless window by dragging the grip margin around its inner panels with the left
// button. Moving the pointer over the margin shows the zone's resize pointer; a left press starts
// resizing by the zone last hovered; the left release ends it. Other buttons do nothing.

#include "mainwindow/logic/ResizeZones.h"

#include <QObject>
#include <QPoint>
#include <QRect>

class QWidget;

namespace orsa {

class TBorderResize : public QObject {
    Q_OBJECT

public:
    // `grip` is the panel whose margin is the grip; `window` the window to resize, which also owns
    // this object.
    TBorderResize(QWidget *window, QWidget *grip);

    bool resizing() const { return m_resizing; }
    // Clears the resizing state (the window's start-up does this).
    void reset() { m_resizing = false; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void press(Qt::MouseButton button, const QPoint &globalPos);
    void move(const QPoint &pos, const QPoint &globalPos);
    void release(Qt::MouseButton button);
    void resizeTo(const QPoint &globalPos);

    QWidget *m_window;
    QWidget *m_grip;
    bool m_resizing = false;
    ResizeZone m_zone = ZoneNone;
    QPoint m_pressPos;     // X0, Y0
    QRect m_startGeometry; // Left0, Top0, W0, H0
};

} // namespace orsa
