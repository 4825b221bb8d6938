/*
 * Rounds the readings' extremes out to scale bounds and keeps the readings in a time-ordered
 * queue.
 */
#include "LevelTrend.h"

#include <algorithm>

namespace orsa {

// A highest reading of 130 gives 0 to 200; zero still gives 0 to 2.
TrendRange CountTrendRange(uint16_t highest) {
    // 65535 is the most a reading holds: 100000 ends every search.
    for (double decade = 1;; decade *= 10)
        for (double mantissa : {2.0, 4.0, 5.0, 10.0})
            if (mantissa * decade >= highest)
                return {0, mantissa * decade};
}

TrendRange TemperatureTrendRange(int lowest, int highest) {
    const double pad = std::max(1.0, (double(highest) - double(lowest)) * 0.1);
    return {double(lowest) - pad, double(highest) + pad};
}

void LevelTrend::add(const TrendSample &sample) {
    if (!m_samples.empty() && sample.atMs < m_samples.back().atMs)
        m_samples.clear();
    m_samples.push_back(sample);
    // The new reading is already queued and is not older than itself, so the queue cannot run
    // empty here.
    while (m_samples.front().atMs < sample.atMs - kSpanMs)
        m_samples.pop_front();
}

} // namespace orsa
