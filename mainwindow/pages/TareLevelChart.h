#pragma once

// The tare page's level gauge Chart2: one bar on a fixed 0..100 scale.

#include <QColor>

class QChartView;

namespace orsa {

// Empty chart with the fixed scale, no legend and no frame.
void setUpTareLevelChart(QChartView *view);

// Replaces the bar with one of height percent in colour.
void showTareLevelBar(QChartView *view, int percent, const QColor &colour);

} // namespace orsa
