#pragma once

// The demo's tank filling: the raw frequency steps from the empty-tank towards the full-tank
// frequency, holding each step long enough for the level to be stable, so that a tare table can be
// built row by row.

#include <cstdint>

namespace orsa::sim {

struct FillPoint {
    uint32_t freq = 0;
    bool stable = true;
};

constexpr double kFillStepSeconds = 4.0; // one step: a short pour, then a steady level

// The frequency and stability at `elapsed` seconds of a fill lasting `total` seconds from frequency
// `from` to frequency `to`. After the fill the level stays at `to`.
FillPoint FillAt(double elapsed, double total, uint32_t from, uint32_t to);

} // namespace orsa::sim
