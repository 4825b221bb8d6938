#include "FreqSteady.h"

namespace orsa {

void FreqHistory::add(uint32_t rawFreq) {
    m_entries[m_position] = rawFreq;
    m_position = (m_position + 1) % kSize;
}

bool FreqHistory::steady() const {
    // Summed in 64 bits so that five large readings cannot wrap and fake agreement.
    uint64_t sum = 0;
    for (uint32_t entry : m_entries)
        sum += entry;
    const uint64_t mean = sum / kSize;
    const uint64_t tolerance = mean / 5000;
    for (uint32_t entry : m_entries) {
        const uint64_t distance = entry > mean ? entry - mean : mean - entry;
        if (distance > tolerance)
            return false;
    }
    return true;
}

} // namespace orsa
