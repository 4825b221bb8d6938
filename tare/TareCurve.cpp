/*
 * Turns table rows into points and answers what a chart needs from them. tareCurve comes first;
 * its result, with the order breaks already marked on the points, feeds tareCurveRange and
 * tareCurveVolumeAt, which do not change it. Points stay in table order, so their values may fall
 * as well as rise, and the lookup allows for that.
 */
#include "TareCurve.h"

#include <algorithm>
#include <cmath>

namespace orsa {

namespace {

bool rowBreaks(const QList<TareOrderBreak> &breaks, int gridRow) {
    return findBreakOfCell(breaks, gridRow, TareColVolume) || findBreakOfCell(breaks, gridRow, TareColValue);
}

// A range of one around a single number, so that an axis can still be drawn.
void widenEmpty(double &low, double &high) {
    if (high > low)
        return;
    low -= 0.5;
    high += 0.5;
}

} // namespace

int TareCurve::brokenCount() const {
    // Counts points, so a row broken in both columns counts once.
    return static_cast<int>(std::count_if(points.cbegin(), points.cend(),
                                          [](const TareCurvePoint &point) { return point.broken; }));
}

TareCurve tareCurve(const TareTable &table) {
    TareCurve curve;
    curve.breaks = findTareOrderBreaks(table);
    for (int row = 1; row <= table.rowCount(); ++row) {
        const std::optional<uint16_t> volume = parseTareNumber(table.text(row, TareColVolume));
        const std::optional<uint16_t> value = parseTareNumber(table.text(row, TareColValue));
        // A row lacking either number gives no point; gridRow keeps the table's numbering across
        // the gap.
        if (volume && value)
            curve.points.append({row, double(*value), double(*volume), rowBreaks(curve.breaks, row)});
    }
    return curve;
}

TareCurveRange tareCurveRange(const TareCurve &curve, std::optional<double> liveValue) {
    if (curve.isEmpty() && !liveValue)
        return {};
    // Reversed infinities let the first point set all four limits.
    TareCurveRange range{INFINITY, -INFINITY, INFINITY, -INFINITY};
    for (const TareCurvePoint &point : curve.points) {
        range.minValue = std::min(range.minValue, point.value);
        range.maxValue = std::max(range.maxValue, point.value);
        range.minVolume = std::min(range.minVolume, point.volume);
        range.maxVolume = std::max(range.maxVolume, point.volume);
    }
    if (liveValue) {
        range.minValue = std::min(range.minValue, *liveValue);
        range.maxValue = std::max(range.maxValue, *liveValue);
    }
    // With a live value alone the volume limits are still infinite, and widenEmpty could not
    // repair them.
    if (curve.isEmpty()) {
        range.minVolume = 0;
        range.maxVolume = 1;
    }
    widenEmpty(range.minValue, range.maxValue);
    widenEmpty(range.minVolume, range.maxVolume);
    return range;
}

std::optional<double> tareCurveVolumeAt(const TareCurve &curve, double value) {
    const QList<TareCurvePoint> &points = curve.points;
    if (points.isEmpty())
        return std::nullopt;
    for (qsizetype i = 1; i < points.size(); ++i) {
        const TareCurvePoint &a = points[i - 1];
        const TareCurvePoint &b = points[i];
        // Requiring a rise also keeps the divisor above zero. The first matching stretch wins;
        // between value 100 with volume 10 and value 200 with volume 30, a value of 150 gives 20.
        if (b.value > a.value && value >= a.value && value <= b.value)
            return a.volume + (b.volume - a.volume) * (value - a.value) / (b.value - a.value);
    }
    // Found by value, not position, because in a broken table the first point need not be the
    // lowest.
    const auto [lowest, highest] = std::minmax_element(
        points.cbegin(), points.cend(),
        [](const TareCurvePoint &x, const TareCurvePoint &y) { return x.value < y.value; });
    if (value <= lowest->value)
        return lowest->volume;
    if (value >= highest->value)
        return highest->volume;
    // Inside the table's span, but only where it does not rise: the nearest point says most.
    const auto nearest = std::min_element(points.cbegin(), points.cend(),
                                          [value](const TareCurvePoint &x, const TareCurvePoint &y) {
                                              return std::abs(x.value - value) < std::abs(y.value - value);
                                          });
    // Values 300 then 100 have no rising stretch: 150 takes the volume at 100.
    return nearest->volume;
}

double tareAxisStep(double low, double high, int count) {
    const double span = high - low;
    if (!(span > 0) || count < 1)
        return 1;
    // From 0 to 65535 with count 5, raw is 13107 and power 10000, so the step is 20000. A raw of 6
    // is above 5 and gets 10.
    const double raw = span / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * power >= raw)
            return factor * power;
    return 10 * power;
}

} // namespace orsa
