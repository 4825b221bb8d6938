#include "TankPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace orsa::pictures {

namespace {

constexpr int kSize = 64;
const QColor kOutline(105, 105, 105);
const QColor kFuel(230, 160, 30);

// A fuel tank seen from the side, filled up to fill (0..1) of its height.
QPixmap tank(double fill) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(8, 12, 48, 46);
    QPainterPath shape;
    shape.addRoundedRect(body, 8, 8);
    painter.fillPath(shape, Qt::white);
    const double fuelTop = body.bottom() - body.height() * fill;
    painter.setClipPath(shape);
    painter.fillRect(QRectF(body.left(), fuelTop, body.width(), body.bottom() - fuelTop), kFuel);
    painter.setClipping(false);
    painter.setPen(QPen(kOutline, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    // The filler neck.
    painter.drawRect(QRectF(38, 5, 10, 7));
    return pixmap;
}

} // namespace

QList<QPixmap> tankList() {
    return {tank(0.9), tank(0.06)};
}

} // namespace orsa::pictures
