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
