#pragma once

// The level gauge: a chart with one bar of height 0..100 on a fixed vertical scale, no horizontal
// axis and no zoom. Widgets and Qt Charts only, so any page can place one.

#include <QChartView>
#include <QColor>

class QBarSeries;
class QBarSet;

namespace orsa {

class TLevelGauge : public QChartView {
    Q_OBJECT

public:
    explicit TLevelGauge(QWidget *parent = nullptr);

    // Replaces the bar: height `percent` (0..100) filled with `colour` at the gauge's transparency.
    void setLevel(int percent, const QColor &colour);
    // Removes the bar.
    void clear();

    // The bar on show: its height and fill; -1 and an invalid colour without a bar.
    int level() const;
    QColor barColour() const;

private:
    QBarSeries *m_series;
};

} // namespace orsa
