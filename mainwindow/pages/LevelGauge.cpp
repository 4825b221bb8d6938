/*
 * Builds a fixed chart once and afterwards changes nothing but its single bar. The constructor
 * joins the series to a hidden category axis and a 0 to 100 value axis, then hands the chart to
 * the view. setLevel() swaps in a new bar set, and the two getters read the height and colour back
 * from the series, so no copy of them is kept.
 */
#include "LevelGauge.h"

#include "ui/Look.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QValueAxis>

#include <memory>

namespace orsa {

namespace {

// The bar lets the background show through: transparency 85 of 255.
constexpr int kBarAlpha = 255 - 85;
constexpr int kAxisLabelPixels = 16;

} // namespace

TLevelGauge::TLevelGauge(QWidget *parent) : QChartView(parent), m_series(new QBarSeries) {
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 4, 0, 4));
    // The chart takes ownership of the series; attachAxis() below works only once series and axis
    // both belong to the chart.
    chart->addSeries(m_series);
    m_series->setBarWidth(0.9);

    auto *axisX = new QBarCategoryAxis;
    axisX->append(QStringLiteral("1"));
    axisX->setVisible(false);
    chart->addAxis(axisX, Qt::AlignBottom);
    m_series->attachAxis(axisX);

    auto *axisY = new QValueAxis;
    axisY->setRange(0, 100);
    axisY->setLabelFormat(QStringLiteral("%d"));
    axisY->setLabelsFont(look::pixelFont(kAxisLabelPixels));
    chart->addAxis(axisY, Qt::AlignLeft);
    m_series->attachAxis(axisY);

    // The view comes with a chart of its own, which setChart() releases without deleting.
    std::unique_ptr<QChart> placeholder(this->chart());
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::NoRubberBand);
    setInteractive(false);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(QStringLiteral("background: transparent"));
}

void TLevelGauge::clear() {
    // The series deletes its bar sets here, so pointers from barSets() must not be kept across a
    // call.
    m_series->clear();
}

void TLevelGauge::setLevel(int percent, const QColor &colour) {
    clear();
    auto *bar = new QBarSet(QString());
    QColor fill = colour;
    fill.setAlpha(kBarAlpha);
    bar->setColor(fill);
    bar->setPen(Qt::NoPen);
    bar->setLabelColor(Qt::transparent);
    // Out-of-range input is pinned to the scale: 130 is drawn as 100 and -5 as 0.
    bar->append(qreal(std::clamp(percent, 0, 100)));
    m_series->append(bar);
}

int TLevelGauge::level() const {
    const QList<QBarSet *> bars = m_series->barSets();
    // An empty gauge gives -1, which keeps it apart from a bar of height 0.
    return bars.isEmpty() || bars.first()->count() == 0 ? -1 : int(bars.first()->at(0));
}

QColor TLevelGauge::barColour() const {
    const QList<QBarSet *> bars = m_series->barSets();
    return bars.isEmpty() ? QColor() : bars.first()->color();
}

} // namespace orsa
