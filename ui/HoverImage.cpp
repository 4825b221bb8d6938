#include "HoverImage.h"

#include <QMouseEvent>

namespace orsa {

THoverImage::THoverImage(QWidget *parent) : QLabel(parent) {}

void THoverImage::setNormalPicture(const QPixmap &picture) {
    m_normal = picture;
    showPicture(m_highlighted);
}

void THoverImage::setHoverPicture(const QPixmap &picture) {
    m_hover = picture;
    showPicture(m_highlighted);
}

void THoverImage::setPictures(const QList<QPixmap> &pictures) {
    m_normal = pictures.value(0);
    m_hover = pictures.value(1);
    showPicture(m_highlighted);
}

void THoverImage::showPicture(bool highlighted) {
    m_highlighted = highlighted;
    setPixmap(highlighted && !m_hover.isNull() ? m_hover : m_normal);
}

void THoverImage::enterEvent(QEnterEvent *event) {
    QLabel::enterEvent(event);
    showPicture(true);
    emit mouseEntered();
}

void THoverImage::leaveEvent(QEvent *event) {
    QLabel::leaveEvent(event);
    showPicture(false);
    emit mouseLeft();
}

void THoverImage::mousePressEvent(QMouseEvent *event) {
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
    emit pressed(event->button());
}

void THoverImage::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !m_leftPressed)
        return;
    m_leftPressed = false;
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace orsa
