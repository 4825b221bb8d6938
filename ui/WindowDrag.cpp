#include "WindowDrag.h"

#include <QMouseEvent>
#include <QWidget>

namespace orsa {

TWindowDrag::TWindowDrag(QWidget *window) : QObject(window), m_window(window) {}

void TWindowDrag::watch(QWidget *handle) {
    handle->installEventFilter(this);
}

bool TWindowDrag::eventFilter(QObject *, QEvent *event) {
    // The drag eats the events it uses, so that a title label does not pass the same press on to
    // the title bar beneath it with other coordinates.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        return m_state.press(mouse->button(), mouse->globalPosition().toPoint(), m_window->pos());
    }
    case QEvent::MouseMove: {
        const auto target = m_state.move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        if (!target)
            return false;
        m_window->move(*target);
        return true;
    }
    case QEvent::MouseButtonRelease:
        return m_state.release(static_cast<QMouseEvent *>(event)->button());
    default:
        return false;
    }
}

} // namespace orsa
