#include "ClickLabel.h"

#include <QMouseEvent>

namespace orsa {

TClickLabel::TClickLabel(QWidget *parent) : QLabel(parent) {}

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
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
    emit pressed(event->button());
}

void TClickLabel::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !m_leftPressed)
        return;
    m_leftPressed = false;
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace orsa
