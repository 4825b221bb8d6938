/*
 * Computes a stepped fill as a pure function of the elapsed time, so it may be asked in any order
 * and keeps no state between calls.
 */
#include "FillProfile.h"

#include <algorithm>
#include <cmath>

namespace orsa::sim {

namespace {

double stepFrequency(uint32_t from, uint32_t to, int step, int steps) {
    // The subtraction runs in double so that a fill towards a lower frequency does not wrap around
    // as unsigned.
    return from + (static_cast<double>(to) - from) * step / steps;
}

} // namespace

FillPoint FillAt(double elapsed, double total, uint32_t from, uint32_t to) {
    if (total <= 0 || elapsed >= total)
        return {to, true};
    elapsed = std::max(0.0, elapsed);
    const int steps = std::max(1, static_cast<int>(std::lround(total / kFillStepSeconds)));
    // A 40 s fill from 1000 to 2000 has ten steps of 4 s, each ending in a 1 s pour; at 3.5 s the
    // pour is half done, giving 1050, unstable.
    const double period = total / steps;
    const double pour = std::min(1.0, period / 4);
    const int step = std::min(steps - 1, static_cast<int>(elapsed / period));
    const double within = elapsed - step * period;
    const double level = stepFrequency(from, to, step, steps);
    if (within < period - pour)
        return {static_cast<uint32_t>(std::lround(level)), true};
    const double next = stepFrequency(from, to, step + 1, steps);
    const double fraction = (within - (period - pour)) / pour;
    return {static_cast<uint32_t>(std::lround(level + (next - level) * fraction)), false};
}

} // namespace orsa::sim
