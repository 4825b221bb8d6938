#pragma once

// The General page's small trend chart: level N, frequency F and temperature over the last ten
// minutes, N's points in the gauge's colours (green while the sensor reports a stable level, red
// otherwise). Each line has its own scale, so that small changes show; N and F are labelled on
// the left and right, the temperature's scale is its legend entry.

#include "mainwindow/logic/LevelTrend.h"

#include <QChartView>

class QCategoryAxis;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace orsa {

class TLevelTrendChart : public QChartView {
    Q_OBJECT

public:
    explicit TLevelTrendChart(QWidget *parent = nullptr);

    // Draws the trend; nowMs is the time of its right edge on the trend's clock.
    void showTrend(const LevelTrend &trend, qint64 nowMs);
    void relabel();

    // What is drawn, for tests: N's points by stability, F and T by count.
    int stablePointCount() const;
    int unstablePointCount() const;
    int frequencyPointCount() const;
    int temperaturePointCount() const;
    // The time scale's labels, oldest first, and the spans of N's and F's scales.
    QStringList timeLabels() const;
    TrendRange levelRange() const;
    TrendRange frequencyRange() const;

private:
    QLineSeries *m_level;
    QScatterSeries *m_stable;
    QScatterSeries *m_unstable;
    QLineSeries *m_freq;
    QLineSeries *m_temp;
    QCategoryAxis *m_minutes;
    QValueAxis *m_levelAxis;
    QValueAxis *m_freqAxis;
    QValueAxis *m_tempAxis;
};

} // namespace orsa
