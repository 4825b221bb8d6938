/*
 * Paints each picture from shapes and text on a transparent canvas sized for the current screen
 * scale. Nothing is cached: a call draws new pixmaps at the scale of that moment, so a later
 * change of scale does not reach pictures already handed out. Drawing helpers open a canvas, turn
 * on antialiasing and paint in logical units, and the list functions combine their results by
 * position. Badges and the warning triangle use a 48-unit design scaled to the requested size,
 * while the other pictures use their canvas units directly.
 */
#include "Pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace orsa::pictures {

namespace {

// Shared by unrelated pictures: this red marks highlighting but also colours the check box tick,
// the error badge and the second logo, so a change shows in all of them.
const QColor kRed(220, 20, 20);
const QColor kGrey(128, 128, 128);
const QColor kDark(70, 70, 70);
const QColor kBlue(30, 110, 200);
const QColor kGreen(40, 160, 60);
const QColor kOrange(240, 150, 20);

// A transparent picture of `width` x `height` logical pixels at the screen's scale.
QPixmap canvas(int width, int height) {
    // Without an application object the scale falls back to 1. At scale 2 a 16x16 picture gets
    // 32x32 device pixels, yet painters still work in coordinates 0 to 16 because the ratio is set
    // before any painter opens.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(width, height) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined until filled.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void beginPainting(QPainter &painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

QPen roundPen(const QColor &color, qreal width) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPixmap checkBox(bool checked, bool highlighted) {
    QPixmap pixmap = canvas(16, 16);
    QPainter painter(&pixmap);
    beginPainting(painter);
    painter.setPen(QPen(highlighted ? kRed : kDark, 1.5));
    painter.setBrush(Qt::white);
    // The 1.5 pen is centred on the outline, so the frame covers 1.75 - 0.75 = 1 to 14.25 + 0.75 =
    // 15 and leaves one clear unit on each side.
    painter.drawRect(QRectF(1.75, 1.75, 12.5, 12.5));
    if (checked) {
        painter.setPen(roundPen(kRed, 2.2));
        painter.drawPolyline(QPolygonF({QPointF(4.2, 8.2), QPointF(7, 11.2), QPointF(12, 4.6)}));
    }
    return pixmap;
}

QPixmap radio(bool checked, bool highlighted) {
    QPixmap pixmap = canvas(16, 16);
    QPainter painter(&pixmap);
    beginPainting(painter);
    const QColor color = highlighted ? kRed : kDark;
    painter.setPen(QPen(color, 1.5));
    painter.setBrush(Qt::white);
    // Radius 6.25 plus half the pen is 7, so the circle spans 1 to 15, the same extent as the
    // check box frame.
    painter.drawEllipse(QPointF(8, 8), 6.25, 6.25);
    if (checked) {
        painter.setPen(Qt::NoPen);
        // The dot follows the frame colour, unlike the check box tick, which is red in both
        // states.
        painter.setBrush(color);
        painter.drawEllipse(QPointF(8, 8), 3.2, 3.2);
    }
    return pixmap;
}

// The order gives index = 2 * checked + highlighted, which is how TMyChBox::Picture numbers the
// states; checked and highlighted is 3.
QList<QPixmap> fourStates(QPixmap (*draw)(bool, bool)) {
    return {draw(false, false), draw(false, true), draw(true, false), draw(true, true)};
}

void drawCross(QPainter &painter, const QRectF &box, const QPen &pen) {
    painter.setPen(pen);
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomLeft());
}

QPixmap closeCross(const QColor &color) {
    QPixmap pixmap = canvas(24, 24);
    QPainter painter(&pixmap);
    beginPainting(painter);
    drawCross(painter, QRectF(6, 6, 12, 12), roundPen(color, 2.6));
    return pixmap;
}

QPixmap minimizeBar(const QColor &color) {
    QPixmap pixmap = canvas(24, 24);
    QPainter painter(&pixmap);
    beginPainting(painter);
    painter.setPen(roundPen(color, 2.6));
    painter.drawLine(QPointF(6, 17), QPointF(18, 17));
    return pixmap;
}

// A filled disc with a glyph in white, scaled from a 48-unit design.
QPixmap badge(int size, const QColor &fill, const QString &glyph) {
    QPixmap pixmap = canvas(size, size);
    QPainter painter(&pixmap);
    beginPainting(painter);
    // Everything below is in design units: at size 24 the scale is 0.5, so the disc is 21 logical
    // pixels wide and the 30-pixel font comes out at 15.
    painter.scale(size / 48.0, size / 48.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(3, 3, 42, 42));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(30);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(3, 3, 42, 42), Qt::AlignCenter, glyph);
    return pixmap;
}

QPixmap tickBadge(int size) {
    // An empty glyph leaves a plain disc. The scale set inside badge() ended with its painter, so
    // the new painter must set it again before using design units.
    QPixmap pixmap = badge(size, kGreen, QString());
    QPainter painter(&pixmap);
    beginPainting(painter);
    painter.scale(size / 48.0, size / 48.0);
    painter.setPen(roundPen(Qt::white, 5.5));
    painter.drawPolyline(QPolygonF({QPointF(13, 25), QPointF(21, 33), QPointF(35, 16)}));
    return pixmap;
}

QPixmap crossBadge(int size) {
    QPixmap pixmap = badge(size, kRed, QString());
    QPainter painter(&pixmap);
    beginPainting(painter);
    painter.scale(size / 48.0, size / 48.0);
    drawCross(painter, QRectF(16, 16, 16, 16), roundPen(Qt::white, 5.5));
    return pixmap;
}

QPixmap warningTriangle(int size) {
    QPixmap pixmap = canvas(size, size);
    QPainter painter(&pixmap);
    beginPainting(painter);
    painter.scale(size / 48.0, size / 48.0);
    // An outline in the fill colour with round joins rounds the triangle's corners and widens it
    // by 2 units all round.
    painter.setPen(roundPen(kOrange, 4));
    painter.setBrush(kOrange);
    painter.drawPolygon(QPolygonF({QPointF(24, 5), QPointF(44, 41), QPointF(4, 41)}));
    painter.setPen(roundPen(Qt::white, 5));
    painter.drawLine(QPointF(24, 17), QPointF(24, 29));
    // With a round cap a point is drawn as a dot as wide as the pen, here 5 units.
    painter.drawPoint(QPointF(24, 35.5));
    return pixmap;
}

QPixmap aboutPicture(const QColor &color) {
    QPixmap pixmap = canvas(24, 24);
    QPainter painter(&pixmap);
    beginPainting(painter);
    painter.setPen(QPen(color, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(3, 3, 18, 18));
    painter.setPen(roundPen(color, 2.4));
    painter.drawLine(QPointF(12, 11), QPointF(12, 16.5));
    painter.drawPoint(QPointF(12, 7.5));
    return pixmap;
}

// Menu pictures share a white 2-pixel line on a 24x24 canvas.
QPixmap menuCanvas(void (*draw)(QPainter &)) {
    QPixmap pixmap = canvas(24, 24);
    QPainter painter(&pixmap);
    beginPainting(painter);
    // Set before the callback runs, so the draw functions give only geometry. Without the empty
    // brush their closed shapes could be filled.
    painter.setPen(roundPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    draw(painter);
    return pixmap;
}

void drawGeneral(QPainter &p) {
    p.drawEllipse(QRectF(3, 3, 18, 18));
    p.drawLine(QPointF(12, 11), QPointF(12, 17));
    p.drawPoint(QPointF(12, 7.5));
}

void drawCalibration(QPainter &p) {
    // Angles are in sixteenths of a degree, counter-clockwise from three o'clock, so this is the
    // upper half circle. Its centre is (12, 14), where the needle and the base line meet.
    p.drawArc(QRectF(3, 5, 18, 18), 0, 180 * 16);
    p.drawLine(QPointF(12, 14), QPointF(17, 8.5));
    p.drawLine(QPointF(3, 14), QPointF(21, 14));
}

void drawTaring(QPainter &p) {
    p.drawRect(QRectF(4, 4, 16, 16));
    p.drawLine(QPointF(4, 9.5), QPointF(20, 9.5));
    p.drawLine(QPointF(4, 15), QPointF(20, 15));
    p.drawLine(QPointF(10, 4), QPointF(10, 20));
}

void drawLog(QPainter &p) {
    p.drawRect(QRectF(5, 3, 14, 18));
    for (qreal y : {8.0, 12.0, 16.0})
        p.drawLine(QPointF(8, y), QPointF(16, y));
}

void drawService(QPainter &p) {
    p.drawLine(QPointF(5, 19), QPointF(13, 11));
    p.drawEllipse(QRectF(12, 4, 8, 8));
}

void drawConfig(QPainter &p) {
    p.drawEllipse(QRectF(8, 8, 8, 8));
    for (int i = 0; i < 8; ++i) {
        // Saving and restoring keeps the turns from adding up: each spoke starts from the
        // unrotated canvas, is moved to the centre and turned by i * 45 degrees.
        p.save();
        p.translate(12, 12);
        p.rotate(i * 45);
        p.drawLine(QPointF(0, -6), QPointF(0, -9));
        p.restore();
    }
}

void drawTareLog(QPainter &p) {
    p.drawLine(QPointF(4, 4), QPointF(4, 20));
    p.drawLine(QPointF(4, 20), QPointF(20, 20));
    p.drawPolyline(QPolygonF({QPointF(6, 17), QPointF(11, 12), QPointF(14, 14), QPointF(20, 6)}));
}

} // namespace

QList<QPixmap> checkBoxList() {
    return fourStates(checkBox);
}

QList<QPixmap> radioList() {
    return fourStates(radio);
}

QList<QPixmap> closeList() {
    return {closeCross(kGrey), closeCross(kRed)};
}

QList<QPixmap> messageIcons() {
    // Positions must match MessageIcon.
    return {badge(48, kBlue, QStringLiteral("i")), badge(48, kBlue, QStringLiteral("?")), warningTriangle(48),
            tickBadge(48), crossBadge(48)};
}

QList<QPixmap> mainWindowList() {
    // Positions must match MainWindowPicture, so a picture inserted in the middle would shift the
    // ones after it.
    return {closeCross(kGrey),
            closeCross(kRed),
            tickBadge(24),
            crossBadge(24),
            badge(24, kBlue, QStringLiteral("i")),
            minimizeBar(kGrey),
            minimizeBar(kRed),
            aboutPicture(kGrey),
            aboutPicture(kRed)};
}

QPixmap menuPicture(MenuPicture which) {
    switch (which) {
    case MenuGeneral:
        return menuCanvas(drawGeneral);
    case MenuCalibration:
        return menuCanvas(drawCalibration);
    case MenuTaring:
        return menuCanvas(drawTaring);
    case MenuLog:
        return menuCanvas(drawLog);
    case MenuService:
        return menuCanvas(drawService);
    case MenuConfig:
        return menuCanvas(drawConfig);
    case MenuTareLog:
        return menuCanvas(drawTareLog);
    }
    // Reached only for a value outside the enum; the result is a null pixmap.
    return {};
}

QPixmap folderPicture() {
    QPixmap pixmap = canvas(24, 24);
    QPainter painter(&pixmap);
    beginPainting(painter);
    QPainterPath path;
    path.moveTo(3, 7);
    path.lineTo(9, 7);
    path.lineTo(11, 9);
    path.lineTo(21, 9);
    path.lineTo(21, 19);
    path.lineTo(3, 19);
    path.closeSubpath();
    painter.setPen(QPen(QColor(190, 130, 20), 1.2));
    painter.setBrush(QColor(245, 195, 80));
    painter.drawPath(path);
    return pixmap;
}

QPixmap refreshPicture() {
    QPixmap pixmap = canvas(24, 24);
    QPainter painter(&pixmap);
    beginPainting(painter);
    painter.setPen(roundPen(Qt::white, 2.2));
    // Starts at 60 degrees and sweeps 280, leaving a gap from 340 to 60. The arrowhead below is
    // centred on the arc's start, about (15.5, 6).
    painter.drawArc(QRectF(5, 5, 14, 14), 60 * 16, 280 * 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF({QPointF(14, 2.5), QPointF(19, 6.5), QPointF(13.5, 9)}));
    return pixmap;
}

QList<QPixmap> logoList() {
    QList<QPixmap> list;
    for (const QColor &accent : {kBlue, kRed}) {
        QPixmap pixmap = canvas(200, 150);
        QPainter painter(&pixmap);
        beginPainting(painter);
        // A tank with a fuel level and the product's name below it.
        painter.setPen(QPen(kDark, 3));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(55, 10, 90, 90), 10, 10);
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        // The fill ends at 141.5 and 96.5, while the tank's 3-wide outline reaches inward to 143.5
        // and 98.5, so a 2-unit white gap remains.
        painter.drawRoundedRect(QRectF(58.5, 50, 83, 46.5), 7, 7);
        // The pen was switched off for the fill and must be set again; drawing the line after the
        // fill keeps it visible across the level.
        painter.setPen(QPen(kDark, 3));
        painter.drawLine(QPointF(100, 2), QPointF(100, 92));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        font.setPixelSize(30);
        painter.setFont(font);
        painter.setPen(accent);
        painter.drawText(QRectF(0, 104, 200, 40), Qt::AlignCenter, QStringLiteral("ORSA"));
        list.append(pixmap);
    }
    return list;
}

} // namespace orsa::pictures
