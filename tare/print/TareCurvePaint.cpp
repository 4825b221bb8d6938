/*
 * Draws a tare table as a curve, with sensor values running to the right and volumes upwards.
 * paintTareCurve turns the table into points and a range, builds one CurveScale from them and
 * hands it to the helpers, so that grid, line, points and live marker agree on every position. The
 * helpers paint in layers and change pen and brush freely; the outer save and restore keep this
 * from the caller. Nearly all distances are multiples of fontPx, so the drawing grows and shrinks
 * with the rectangle's height.
 */
#include "TareCurvePaint.h"

#include "catalog/uresstr.h"
#include "tare/TareCurve.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace orsa {

namespace {

constexpr int kAxisMarks = 5;

// Maps table numbers into the plot rectangle, volumes upwards.
class CurveScale {
public:
    // Both spans of the range must be greater than zero, since at() divides by them.
    CurveScale(const QRectF &plot, const TareCurveRange &range) : m_plot(plot), m_range(range) {}

    QPointF at(double value, double volume) const {
        const double x = (value - m_range.minValue) / (m_range.maxValue - m_range.minValue);
        const double y = (volume - m_range.minVolume) / (m_range.maxVolume - m_range.minVolume);
        // Painter coordinates grow downwards, so the volume is measured up from the bottom edge:
        // with the bottom at 110 and a height of 100, a quarter of the volume span lands at 85.
        return {m_plot.left() + x * m_plot.width(), m_plot.bottom() - y * m_plot.height()};
    }

private:
    QRectF m_plot;
    TareCurveRange m_range;
};

QString axisNumber(double number) {
    // Format f with no decimals keeps large numbers out of exponent notation.
    return QString::number(number, 'f', 0);
}

void drawAxes(QPainter &painter, const QRectF &plot, const TareCurveRange &range, const CurveScale &scale,
              double fontPx) {
    for (double mark : tareAxisMarks(range.minValue, range.maxValue, kAxisMarks)) {
        const double x = scale.at(mark, range.minVolume).x();
        // Width 0 is a cosmetic pen: one device pixel wide, however the painter is scaled.
        painter.setPen(QPen(QColor(210, 210, 210), 0));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(Qt::black);
        // The label's box is centred on its grid line, 4 fontPx to either side.
        painter.drawText(QRectF(x - 4 * fontPx, plot.bottom() + 0.3 * fontPx, 8 * fontPx, 1.4 * fontPx),
                         Qt::AlignHCenter | Qt::AlignTop, axisNumber(mark));
    }
    for (double mark : tareAxisMarks(range.minVolume, range.maxVolume, kAxisMarks)) {
        const double y = scale.at(range.minValue, mark).y();
        painter.setPen(QPen(QColor(210, 210, 210), 0));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        // The box ends 0.4 fontPx left of the plot (-6 + 5.6), and right alignment sets the
        // numbers against that gap.
        painter.drawText(QRectF(plot.left() - 6 * fontPx, y - 0.7 * fontPx, 5.6 * fontPx, 1.4 * fontPx),
                         Qt::AlignRight | Qt::AlignVCenter, axisNumber(mark));
    }
    // The frame comes after the grid lines, so that grey marks at the edges do not cover it.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
}

void drawTitles(QPainter &painter, const QRectF &rect, const QRectF &plot, double fontPx) {
    painter.setPen(Qt::black);
    painter.drawText(QRectF(plot.left(), rect.bottom() - 1.4 * fontPx, plot.width(), 1.4 * fontPx),
                     Qt::AlignHCenter | Qt::AlignBottom, msg(msg_tar_sensor));
    painter.save();
    // After the turn by -90 degrees, x runs up the page and y to the right. With the origin at the
    // middle of the left edge, the box from -height/2 spans the plot's full height and the title
    // reads upwards.
    painter.translate(rect.left(), plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), 1.4 * fontPx),
                     Qt::AlignHCenter | Qt::AlignTop, msg(msg_tar_value));
    painter.restore();
}

void drawPoints(QPainter &painter, const TareCurve &curve, const CurveScale &scale, double radius) {
    QPainterPath line;
    for (const TareCurvePoint &point : curve.points) {
        const QPointF at = scale.at(point.value, point.volume);
        if (line.elementCount() == 0)
            line.moveTo(at);
        else
            line.lineTo(at);
    }
    // Without NoBrush, a brush left by an earlier step would fill the area enclosed by the path.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgb(kTareCurveRgb), radius * 0.5));
    painter.drawPath(line);
    // A second pass, so that the dots lie on top of the whole line. Broken points are larger as
    // well as differently coloured, which keeps them apart in a black and white print.
    for (const TareCurvePoint &point : curve.points) {
        const QColor colour = QColor::fromRgb(point.broken ? kTareBreakRgb : kTareCurveRgb);
        const double r = point.broken ? radius * 1.6 : radius;
        painter.setPen(QPen(colour, 0));
        painter.setBrush(colour);
        painter.drawEllipse(scale.at(point.value, point.volume), r, r);
    }
}

void drawLive(QPainter &painter, const TareCurve &curve, const CurveScale &scale, double value,
              double radius) {
    // No volume for this sensor value means no marker, while the rest of the curve stays.
    const std::optional<double> volume = tareCurveVolumeAt(curve, value);
    if (!volume)
        return;
    const QColor colour = QColor::fromRgb(kTareLiveRgb);
    painter.setPen(QPen(colour, radius * 0.6));
    painter.setBrush(Qt::white);
    painter.drawEllipse(scale.at(value, *volume), radius * 2, radius * 2);
}

} // namespace

void paintTareCurve(QPainter &painter, const QRectF &rect, const TareTable &table,
                    std::optional<double> liveValue) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A rectangle 560 high gives 20; below 168 the floor of 6 holds. The font takes the rounded
    // size, the layout the exact one.
    const double fontPx = std::max(6.0, rect.height() / 28);
    QFont font = painter.font();
    font.setPixelSize(int(std::lround(fontPx)));
    painter.setFont(font);
    // The margins hold the lettering. On the left, 7.5 fontPx leaves the labels starting 1.5 from
    // the edge, just clear of the 1.4 for the turned title. Below, the labels end 1.7 under the
    // plot and the title starts at 2.
    const QRectF plot = rect.adjusted(7.5 * fontPx, 0.8 * fontPx, -1.5 * fontPx, -3.4 * fontPx);

    const TareCurve curve = tareCurve(table);
    // The range is also given the live value and is needed for an empty curve too, since the axes
    // are drawn either way.
    const TareCurveRange range = tareCurveRange(curve, liveValue);
    const CurveScale scale(plot, range);
    drawAxes(painter, plot, range, scale, fontPx);
    drawTitles(painter, rect, plot, fontPx);
    if (curve.isEmpty()) {
        painter.setPen(Qt::black);
        painter.drawText(plot, Qt::AlignCenter,
                         QCoreApplication::translate("TareCurve", "В таблице нет заполненных строк"));
    } else {
        drawPoints(painter, curve, scale, fontPx / 4);
        if (liveValue)
            drawLive(painter, curve, scale, *liveValue, fontPx / 4);
    }
    painter.restore();
}

} // namespace orsa
