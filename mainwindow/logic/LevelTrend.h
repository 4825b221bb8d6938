#pragma once

// The General page's trend: the live readings the polling took over the last ten minutes, oldest
// first. Times come from the caller (a monotonic clock in the program, chosen ones in tests), so
// nothing here waits or reads a clock.

#include <QtGlobal>

#include <cstdint>
#include <deque>

namespace orsa {

struct TrendSample {
    qint64 atMs = 0; // when it was read, on the caller's clock
    uint16_t levelN = 0;
    uint16_t freqF = 0;
    int temperature = 0;
    bool stable = false; // the sensor's verdict, which colours the gauge too

    friend bool operator==(const TrendSample &, const TrendSample &) = default;
};

// The span of one of the trend's scales.
struct TrendRange {
    double low = 0;
    double high = 1;

    friend bool operator==(const TrendRange &, const TrendRange &) = default;
};

// The scale of a reading that cannot be negative (the level N, the frequency F): from 0 to the
// first round value (2, 4, 5 or 10 times a power of ten) not below the highest reading, so that its
// three labels (0, the middle, the top) are whole round numbers and a line never dips under a zero
// that is not there.
TrendRange CountTrendRange(uint16_t highest);
// The temperature's scale: around the readings, a tenth of their spread (at least a degree) on
// either side; it may well be below zero.
TrendRange TemperatureTrendRange(int lowest, int highest);

class LevelTrend {
public:
    static constexpr qint64 kSpanMs = 10 * 60 * 1000;

    // Appends a reading and forgets those more than kSpanMs older than it. A reading earlier than
    // the last one (a clock that went back) starts the trend again rather than drawing backwards.
    void add(const TrendSample &sample);
    // Forgets every reading: another sensor was selected.
    void clear() { m_samples.clear(); }

    const std::deque<TrendSample> &samples() const { return m_samples; }
    bool isEmpty() const { return m_samples.empty(); }

private:
    std::deque<TrendSample> m_samples;
};

} // namespace orsa
