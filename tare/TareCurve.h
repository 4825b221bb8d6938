#pragma once

// The tare curve: the volume a tank holds against the sensor value, as the table's rows give it.
// What the page's chart and the printed curve draw, without drawing it: the points, which of them
// break the rising order, the ranges of the axes and where the live sensor value lies on the curve.

#include "TareOrder.h"
#include "TareTable.h"

#include <QList>

#include <optional>

namespace orsa {

struct TareCurvePoint {
    int gridRow = 0;
    double value = 0;    // horizontal: the sensor value (N or F)
    double volume = 0;   // vertical: litres
    bool broken = false; // its volume or value breaks the rising order
};

struct TareCurveRange {
    double minValue = 0;
    double maxValue = 1;
    double minVolume = 0;
    double maxVolume = 1;
};

struct TareCurve {
    QList<TareCurvePoint> points; // rows whose volume and value are both numbers, in table order
    QList<TareOrderBreak> breaks; // as findTareOrderBreaks gives them

    bool isEmpty() const { return points.isEmpty(); }
    int brokenCount() const;
};

TareCurve tareCurve(const TareTable &table);

// The axes' ranges: the points' own, widened to include the live value when there is one, and never
// empty: a single number v gets 0..2v (0..1 for 0), no points 0..1; never below 0.
TareCurveRange tareCurveRange(const TareCurve &curve, std::optional<double> liveValue = std::nullopt);

// The volume the curve gives for a sensor value: straight between the two neighbouring points of a
// rising stretch, the first or last point's volume outside the table. Nothing without points.
std::optional<double> tareCurveVolumeAt(const TareCurve &curve, double value);

// Round steps for an axis from low to high with about `count` marks: 1, 2 or 5 times a power of ten,
// never below 1, since the marks are labelled in whole numbers.
double tareAxisStep(double low, double high, int count);

// The marks of an axis from low to high: the multiples of that step within the range.
QList<double> tareAxisMarks(double low, double high, int count);

} // namespace orsa
