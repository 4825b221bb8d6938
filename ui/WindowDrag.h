#pragma once

// Lets the user move a window by dragging the controls that make its title, with the left button.
// One drag state per window, shared by all of its title controls.

#include "DragState.h"

#include <QObject>

class QWidget;

namespace orsa {

class TWindowDrag : public QObject {
    Q_OBJECT

public:
    // `window` is the window to move; it also owns this object.
    explicit TWindowDrag(QWidget *window);

    // Makes `handle` (a title bar or title label of the window) drag the window.
    void watch(QWidget *handle);

    bool dragging() const { return m_state.dragging(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    DragState m_state;
};

} // namespace orsa
