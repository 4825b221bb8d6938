/*
 * Sets up the simulated sensors for the screenshots. A config with address and speed comes first,
 * a sensor is built from it, and one of the Prepare functions then overwrites that sensor's state
 * in place. Fields not assigned here keep the values they had.
 */
#include "ShotSensor.h"

#include <array>

namespace orsa::shots {

namespace {

// Litres against level N, as a tare table of a 400-litre tank is built: a row every 40 litres.
constexpr std::array<std::pair<uint16_t, uint16_t>, 11> kTankRows{{{0, 30},
                                                                   {40, 412},
                                                                   {80, 803},
                                                                   {120, 1197},
                                                                   {160, 1590},
                                                                   {200, 1985},
                                                                   {240, 2381},
                                                                   {280, 2776},
                                                                   {320, 3168},
                                                                   {360, 3559},
                                                                   {400, 3950}}};

} // namespace

sim::SensorConfig ShotSensorConfig(uint8_t address) {
    sim::SensorConfig config;
    config.address = address;
    config.baud = kShotSpeed;
    return config;
}

void PrepareShotSensor(sim::SensorState &state) {
    state.serialNumber = 190512;
    state.temperature = 19;
    // Between the calibrated empty (100000 Hz) and full (80000 Hz) frequencies: a little over half.
    state.rawFreq = 89400;
    state.deltaStab = 12;
    // The same rows go into the table and its staging copy, so the two agree; both need room for
    // 11 rows.
    for (std::size_t i = 0; i < kTankRows.size(); ++i) {
        state.table[i] = {kTankRows[i].first, kTankRows[i].second};
        state.staging[i] = state.table[i];
    }
    state.tableRows = static_cast<uint8_t>(kTankRows.size());
    state.useTable = true;
}

// Reads state.address, which must already be set: address 3 gets serial 190603 and 95200 Hz,
// address 5 gets 190605 and 95350 Hz. Frequency falls as the tank fills, so on the 100000 to 80000
// Hz scale both are about a quarter full.
void PrepareLoggedSensor(sim::SensorState &state) {
    state.serialNumber = 190600 + state.address;
    state.temperature = 18;
    state.rawFreq = state.address == kLoggedAddresses[0] ? 95200 : 95350;
}

} // namespace orsa::shots
