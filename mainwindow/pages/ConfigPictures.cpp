/*
 * Draws the button pictures with QPainter on transparent pixmaps, so that the button's own colour
 * shows around the white strokes.
 */
#include "ConfigPictures.h"

#include <QPainter>

namespace orsa::pictures {

namespace {

constexpr int kSize = 24;

QPixmap blank() {
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    return picture;
}

void strokes(QPixmap &picture, bool vertical) {
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::FlatCap));
    // The strokes run from 5 to 19 and cross at 12, the middle of the 24 pixel square.
    painter.drawLine(5, 12, 19, 12);
    if (vertical)
        painter.drawLine(12, 5, 12, 19);
}

} // namespace

QPixmap minusPicture() {
    QPixmap picture = blank();
    strokes(picture, false);
    return picture;
}

QPixmap plusPicture() {
    QPixmap picture = blank();
    strokes(picture, true);
    return picture;
}

QPixmap diskPicture() {
    QPixmap picture = blank();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(4, 4, 16, 16));
    // The brush turns white only after the outline is drawn: the body stays hollow, the two parts
    // below are filled.
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(8, 4, 8, 5));   // shutter
    painter.drawRect(QRectF(7, 13, 10, 7)); // label
    return picture;
}

} // namespace orsa::pictures
