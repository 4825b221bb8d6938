/*
 * Turns a raw frequency into a level, an output frequency and a percentage. ComputeLevel first
 * sorts the frequency into a zone: the zones outside the calibrated span get fixed levels, while
 * the in-range zone is interpolated and its level then feeds the output frequency. The percentage
 * comes last, from whichever level was chosen. The frequency falls as the tank fills, so freqEmpty
 * is normally the larger of the two.
 */
#include "LevelCalc.h"

#include <algorithm>
#include <cmath>

namespace orsa {

namespace {

enum class Zone { InRange, AboveEmpty, BelowFull, FarBelowFull };

struct Clamped {
    Zone zone = Zone::InRange;
    uint32_t freq = 0; // the raw frequency limited to the calibrated span
};

Clamped classify(uint32_t freqEmpty, uint32_t freqFull, uint32_t rawFreq) {
    Clamped result{Zone::InRange, rawFreq};
    if (rawFreq > freqEmpty) {
        // With freqEmpty 10000 the zone AboveEmpty starts at 10100; a raw 10099 stays in range and
        // counts as 10000.
        result.freq = freqEmpty;
        // Compared in 64 bits: the firmware's margin must not wrap near the top of the range.
        if (uint64_t{rawFreq} >= uint64_t{freqEmpty} + freqEmpty / 100)
            result.zone = Zone::AboveEmpty;
    }
    if (rawFreq < freqFull) {
        result.freq = freqFull;
        // With freqFull 5000, 4901 to 4999 stay in range and count as 5000, 4900 and less is
        // BelowFull, and less than 2500 is FarBelowFull. The second test must come after this one,
        // since it overrides its result.
        if (rawFreq <= freqFull - freqFull / 50)
            result.zone = Zone::BelowFull;
        if (rawFreq < freqFull / 2)
            result.zone = Zone::FarBelowFull;
    }
    return result;
}

uint16_t inRangeLevel(uint32_t freqEmpty, uint32_t freqFull, uint32_t clampedFreq) {
    if (freqEmpty == freqFull || freqFull == 0 || clampedFreq == 0)
        return kLevelEmpty;
    // The level is linear in the reciprocal of the frequency: m / k is 0 at freqEmpty and 1 at
    // freqFull. With 10000 and 5000, a frequency of 8000 gives k = 1, m = 0.25 and 1046.25, cut to
    // 1046.
    const double k = static_cast<double>(freqEmpty) / freqFull - 1.0;
    const double m = static_cast<double>(freqEmpty) / clampedFreq - 1.0;
    const double level = m / k * kLevelSpan + kLevelEmpty;
    if (!std::isfinite(level))
        return kLevelEmpty;
    // Limited before the conversion so that a nonsensical calibration cannot make it undefined.
    const auto truncated = static_cast<int64_t>(std::clamp(level, -1.0e9, 1.0e9));
    return static_cast<uint16_t>(truncated);
}

uint16_t outputFrequency(uint16_t level, uint16_t freqOutMax) {
    // Rounded twice, first to hundredths and then to whole units; a single rounding could differ
    // by one. Level 1046 with freqOutMax 1500 gives 36741 hundredths, then 367, and 397 with the
    // offset.
    const int64_t x = (int64_t{level} - kLevelEmpty) * 100 * (int64_t{freqOutMax} - 30);
    const int64_t y = DivRoundHalfEven(x, kLevelSpan);
    return static_cast<uint16_t>(DivRoundHalfEven(y, 100) + 30);
}

int percentOf(uint16_t level) {
    const int64_t p = DivRoundHalfEven((int64_t{level} - kLevelEmpty) * 100, kLevelSpan);
    // The fixed levels need this limit: 5000 would give 122 percent and 6000 would give 147.
    return static_cast<int>(std::clamp<int64_t>(p, 0, 100));
}

} // namespace

int64_t DivRoundHalfEven(int64_t num, int64_t den) {
    int64_t quotient = num / den;
    int64_t remainder = num % den;
    if (remainder < 0) { // floor division, so that the remainder lies in [0, den)
        --quotient;
        remainder += den;
    }
    // Doubling finds the half without fractions. 7 / 2 arrives as 3 remainder 1 and goes up to the
    // even 4; -7 / 2 arrives as -4 remainder 1 and stays.
    const int64_t twice = 2 * remainder;
    if (twice > den || (twice == den && (quotient & 1) != 0))
        ++quotient;
    return quotient;
}

LevelReading ComputeLevel(uint8_t calibState, uint32_t freqEmpty, uint32_t freqFull, uint16_t freqOutMax,
                          uint32_t rawFreq) {
    LevelReading reading;
    if (calibState != 3) {
        reading.n = 2048;
        reading.f = 1000;
    } else {
        const Clamped clamped = classify(freqEmpty, freqFull, rawFreq);
        switch (clamped.zone) {
        case Zone::AboveEmpty:
            reading.n = 20;
            reading.f = 20;
            break;
        case Zone::BelowFull:
            reading.n = 5000;
            reading.f = static_cast<uint16_t>(freqOutMax + 50);
            break;
        case Zone::FarBelowFull:
            reading.n = 6000;
            reading.f = static_cast<uint16_t>(freqOutMax + 100);
            break;
        case Zone::InRange:
            reading.n = inRangeLevel(freqEmpty, freqFull, clamped.freq);
            reading.f = outputFrequency(reading.n, freqOutMax);
            break;
        }
    }
    reading.percent = percentOf(reading.n);
    return reading;
}

} // namespace orsa
