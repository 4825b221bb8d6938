/*
 * Appends readings and trims old ones; the sample just added always stays, so front() is valid.
 */
#include "LevelTrend.h"

namespace orsa {

void LevelTrend::add(const TrendSample &sample) {
    if (!m_samples.empty() && sample.atMs < m_samples.back().atMs)
        m_samples.clear();
    m_samples.push_back(sample);
    while (m_samples.front().atMs < sample.atMs - kSpanMs)
        m_samples.pop_front();
}

} // namespace orsa
