/*
 * Draws a tare table as a curve in a Qt chart. setTable() and setLiveValue() store what they are
 * given and call redraw(), which rebuilds the point series, the list of broken rows and the two
 * axis ranges from that stored state. The series and axes are created once in the constructor and
 * refilled afterwards, so the member pointers stay valid while the chart lives. curvePoints() and
 * liveMarker() read the series back, so they report what is drawn rather than what was passed in.
 */
#include "TareCurveChart.h"

#include "catalog/uresstr.h"
#include "tare/TareCurve.h"
#include "tare/print/TareCurvePaint.h"

#include <QChart>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <cmath>
#include <memory>

namespace orsa {

namespace {

constexpr int kAxisMarks = 6;

// The series has no parent here; the chart takes ownership when the constructor adds it.
QScatterSeries *scatter(const QColor &fill, double size, const QString &name) {
    auto *series = new QScatterSeries;
    series->setObjectName(name);
    series->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    series->setMarkerSize(size);
    series->setColor(fill);
    series->setBorderColor(fill);
    return series;
}

// Adding the axis hands it to the chart, and it must be there before a series can attach to it.
QValueAxis *axis(QChart *chart, Qt::Alignment side) {
    auto *axis = new QValueAxis;
    QFont small = axis->labelsFont();
    small.setPixelSize(11);
    axis->setLabelsFont(small);
    small.setBold(true);
    axis->setTitleFont(small);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(axis, side);
    return axis;
}

// Round ends, so that the marks fall on round numbers.
void setRoundRange(QValueAxis *axis, double low, double high) {
    const double step = tareAxisStep(low, high, kAxisMarks);
    // The marks are laid out anew at each change: with the old step on a new, wider range they would
    // number thousands. Fixed marks while the range and the step change keep that to a few.
    axis->setTickType(QValueAxis::TicksFixed);
    // Both ends move outwards to whole multiples of the step, so no point is cut off: with a step
    // of 20, a range of 13 to 87 becomes 0 to 100. The step divides both ends, so it must not be
    // zero.
    axis->setRange(std::floor(low / step) * step, std::ceil(high / step) * step);
    // Dynamic marks are counted from the anchor; with 0 they land on the same multiples as the
    // rounded ends.
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setTickType(QValueAxis::TicksDynamic);
}

} // namespace

TTareCurveChart::TTareCurveChart(QWidget *parent)
    : QChartView(parent), m_line(new QLineSeries),
      m_points(scatter(QColor::fromRgb(kTareCurveRgb), 7, QStringLiteral("CurvePoints"))),
      m_breaks(scatter(QColor::fromRgb(kTareBreakRgb), 12, QStringLiteral("CurveBreaks"))),
      m_marker(scatter(Qt::white, 14, QStringLiteral("CurveLive"))) {
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundRoundness(0);
    chart->setAnimationOptions(QChart::NoAnimation);
    m_line->setObjectName(QStringLiteral("CurveLine"));
    m_line->setPen(QPen(QColor::fromRgb(kTareCurveRgb), 2));
    m_marker->setBorderColor(QColor::fromRgb(kTareLiveRgb));
    m_marker->setPen(QPen(QColor::fromRgb(kTareLiveRgb), 3));
    // Drawn in this order: the line under the points, the live ring on top.
    const QList<QXYSeries *> layers{m_line, m_points, m_breaks, m_marker};
    for (QXYSeries *series : layers)
        chart->addSeries(series);
    m_values = axis(chart, Qt::AlignBottom);
    m_volumes = axis(chart, Qt::AlignLeft);
    // A series can attach only to an axis of the chart it already belongs to, hence a second loop
    // after both have been added.
    for (QXYSeries *series : layers) {
        series->attachAxis(m_values);
        series->attachAxis(m_volumes);
    }
    // The view comes with a chart of its own, which setChart() releases without deleting.
    std::unique_ptr<QChart> placeholder(this->chart());
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    relabel();
    redraw();
}

void TTareCurveChart::setTable(const TareTable &table) {
    m_table = table;
    redraw();
}

void TTareCurveChart::setLiveValue(std::optional<double> value) {
    // Two empty values compare equal too, so repeating "no value" or the same reading costs no
    // redraw.
    if (value == m_live)
        return;
    m_live = value;
    redraw();
}

void TTareCurveChart::relabel() {
    m_values->setTitleText(msg(msg_tar_sensor));
    m_volumes->setTitleText(msg(msg_tar_value));
}

QList<QPointF> TTareCurveChart::curvePoints() const {
    return m_line->points();
}

std::optional<QPointF> TTareCurveChart::liveMarker() const {
    // Empty both without a live value and when the curve gives no volume for it.
    if (m_marker->count() == 0)
        return std::nullopt;
    return m_marker->at(0);
}

void TTareCurveChart::redraw() {
    const TareCurve curve = tareCurve(m_table);
    QList<QPointF> line;
    QList<QPointF> points;
    QList<QPointF> breaks;
    m_brokenRows.clear();
    for (const TareCurvePoint &point : curve.points) {
        const QPointF at(point.value, point.volume);
        // The line gets broken points as well, so it runs through them without a gap; the marker
        // goes to one of the two scatter series.
        line.append(at);
        (point.broken ? breaks : points).append(at);
        if (point.broken)
            m_brokenRows.append(point.gridRow);
    }
    m_line->replace(line);
    m_points->replace(points);
    m_breaks->replace(breaks);
    const std::optional<double> liveVolume = m_live ? tareCurveVolumeAt(curve, *m_live) : std::nullopt;
    m_marker->replace(liveVolume ? QList<QPointF>{QPointF(*m_live, *liveVolume)} : QList<QPointF>{});

    // The live value has a say in the ranges only when its ring is drawn; a hidden marker does not
    // stretch the axes.
    const TareCurveRange range = tareCurveRange(curve, liveVolume ? m_live : std::nullopt);
    setRoundRange(m_values, range.minValue, range.maxValue);
    setRoundRange(m_volumes, range.minVolume, range.maxVolume);
}

} // namespace orsa
