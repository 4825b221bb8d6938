#pragma once

// The five operating settings and the pull-up, as the General page's controls hold them, as the
// sensor object has them, as a profile keeps them and as a settings-change stamp reports them.

#include <cstdint>

namespace orsa {

class TDUT;

struct SettingsEdit {
    uint32_t speed = 0; // line speed in baud; 0 when nothing is selected
    uint8_t outInterval = 0;
    uint8_t filterInterval = 0;
    uint16_t freqOutMax = 0;
    int outMode = 0; // 0..2
    bool pullUp = false;

    friend bool operator==(const SettingsEdit &, const SettingsEdit &) = default;
};

// The settings the sensor object holds.
SettingsEdit SettingsEditOf(const TDUT &sensor);

} // namespace orsa
