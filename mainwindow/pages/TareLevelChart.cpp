/*
 * Sets up and updates a one-bar gauge in a chart view. setUpTareLevelChart() must run first: it
 * installs the chart with its single bar series, which showTareLevelBar() later finds through the
 * view and refills. No state is kept outside the view.
 */
#include "TareLevelChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QValueAxis>

#include <memory>

namespace orsa {

namespace {

// Null when the chart has no series or its first is not a bar series; showing a bar then does
// nothing.
QBarSeries *barSeries(QChartView *view) {
    const auto series = view->chart()->series();
    return series.isEmpty() ? nullptr : qobject_cast<QBarSeries *>(series.front());
}

} // namespace

void setUpTareLevelChart(QChartView *view) {
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(Qt::transparent);
    chart->setAnimationOptions(QChart::NoAnimation);

    auto *series = new QBarSeries;
    series->setBarWidth(0.8);
    chart->addSeries(series);

    auto *levels = new QValueAxis;
    levels->setRange(0, 100);
    // Six marks over 0 to 100 give one at every 20.
    levels->setTickCount(6);
    levels->setLabelFormat(QStringLiteral("%d"));
    QFont small = levels->labelsFont();
    small.setPixelSize(9);
    levels->setLabelsFont(small);
    chart->addAxis(levels, Qt::AlignLeft);
    series->attachAxis(levels);

    // The single blank category gives the bar its place across the chart; the axis itself stays
    // hidden.
    auto *bars = new QBarCategoryAxis;
    bars->append(QStringLiteral(" "));
    bars->setVisible(false);
    chart->addAxis(bars, Qt::AlignBottom);
    series->attachAxis(bars);

    // The view comes with a chart of its own, which setChart() releases without deleting.
    std::unique_ptr<QChart> placeholder(view->chart());
    view->setChart(chart);
    view->setRenderHint(QPainter::Antialiasing, false);
    view->setFrameShape(QFrame::NoFrame);
    view->setStyleSheet(QStringLiteral("background: transparent"));
}

void showTareLevelBar(QChartView *view, int percent, const QColor &colour) {
    QBarSeries *series = barSeries(view);
    if (!series)
        return;
    // Clearing deletes the old bar set, so each call leaves exactly one bar and no pointer to a
    // former one may be kept.
    series->clear();
    auto *bar = new QBarSet(QString());
    bar->setColor(colour);
    bar->setBorderColor(colour);
    // The value is not clamped here; the fixed axis does not grow for one above 100.
    bar->append(percent);
    series->append(bar);
}

} // namespace orsa
