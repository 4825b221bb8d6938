/*
 * Swaps the label's pixmap as the pointer enters and leaves; the remembered hover state lets a
 * newly set picture appear at once.
 */
#include "HoverImage.h"

namespace orsa {

THoverImage::THoverImage(QWidget *parent) : TClickLabel(parent) {}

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
    // value() returns a null pixmap past the end of the list, so with a single picture the normal
    // one stays during hover.
    m_hover = pictures.value(1);
    showPicture(m_highlighted);
}

void THoverImage::showPicture(bool highlighted) {
    m_highlighted = highlighted;
    setPixmap(highlighted && !m_hover.isNull() ? m_hover : m_normal);
}

void THoverImage::enterEvent(QEnterEvent *event) {
    showPicture(true);
    TClickLabel::enterEvent(event);
}

void THoverImage::leaveEvent(QEvent *event) {
    showPicture(false);
    TClickLabel::leaveEvent(event);
}

} // namespace orsa
