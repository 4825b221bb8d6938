#pragma once

// The simulated sensors the guide's pictures show. The main one is calibrated, half full, with a tare
// table of a 400-litre tank and a few entries in its change log, so that every page has something to
// show; two more at the addresses of two-sensor logging (3 and 5) fill that page and the search list.

#include "sim/SensorState.h"

namespace orsa::shots {

constexpr uint8_t kShotAddress = 1;
constexpr uint32_t kShotSpeed = 19200;

constexpr uint8_t kLoggedAddresses[] = {3, 5};

sim::SensorConfig ShotSensorConfig(uint8_t address = kShotAddress);

// Fills a factory-fresh state with what the pictures show.
void PrepareShotSensor(sim::SensorState &state);
// The two logged sensors: taring a second tank, at different levels.
void PrepareLoggedSensor(sim::SensorState &state);

} // namespace orsa::shots
