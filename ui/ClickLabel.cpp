/*
 * Turns a QLabel into something that can be clicked by mouse, by Space or through assistive
 * technology. A left press arms m_leftPressed, and a release inside the label then emits
 * clicked(). The other two routes go through press(), which emits the same two signals in the same
 * order.
 */
#include "ClickLabel.h"

#include "AccessibleControls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace orsa {

TClickLabel::TClickLabel(QWidget *parent) : QLabel(parent) {
    InstallAccessibleControls();
    setFocusPolicy(Qt::TabFocus);
}

void TClickLabel::setClickable(bool clickable) {
    m_clickable = clickable;
    // Forgets a press under way, so switching the label off between press and release yields no
    // click.
    m_leftPressed = false;
    setFocusPolicy(clickable ? Qt::TabFocus : Qt::NoFocus);
}

void TClickLabel::press() {
    if (!m_clickable)
        return;
    emit pressed(Qt::LeftButton);
    emit clicked();
}

void TClickLabel::enterEvent(QEnterEvent *event) {
    QLabel::enterEvent(event);
    emit mouseEntered();
}

void TClickLabel::leaveEvent(QEvent *event) {
    QLabel::leaveEvent(event);
    emit mouseLeft();
}

void TClickLabel::mousePressEvent(QMouseEvent *event) {
    event->accept();
    if (!m_clickable)
        return;
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
    emit pressed(event->button());
}

void TClickLabel::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !m_leftPressed)
        return;
    // Disarmed before the signal, and also when the pointer was released outside, which cancels
    // the click.
    m_leftPressed = false;
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

// A held key repeats presses: one deliberate press is one click. Enter does nothing, like on the
// program's buttons.
void TClickLabel::keyPressEvent(QKeyEvent *event) {
    if (event->key() != Qt::Key_Space || !m_clickable) {
        QLabel::keyPressEvent(event);
        return;
    }
    // Repeats are accepted too, so that a held Space does not reach the parent.
    event->accept();
    if (!event->isAutoRepeat())
        press();
}

void TClickLabel::paintEvent(QPaintEvent *event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = rect().adjusted(1, 1, -1, -1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

} // namespace orsa
