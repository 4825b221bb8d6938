#pragma once

// A settings write as the General page makes it: which of the operating settings differ from the
// sensor object's, written in a fixed order, one sensor operation per step. The page, profiles and
// orsa-cli write settings through these steps, so every writer sends the same commands and stamps.

#include <cstdint>
#include <vector>

namespace orsa {

class TDUT;

// The operating settings as the page's controls hold them, or as the sensor object has them.
struct SettingsEdit {
    uint32_t speed = 0;
    uint8_t outInterval = 0;
    uint8_t filterInterval = 0;
    uint16_t freqOutMax = 0;
    int outMode = 0;
    bool pullUp = false;

    friend bool operator==(const SettingsEdit &, const SettingsEdit &) = default;
};
SettingsEdit SettingsEditOf(const TDUT &sensor);

// The writes of a settings write, in the order they are sent.
enum class SettingsStep { Speed, OutInterval, FilterAndFreqMax, OutMode, PullUp };
// The steps whose values differ between the controls and the sensor object; averaging time and
// frequency maximum travel together, so a change of either sends both.
std::vector<SettingsStep> SettingsWritePlan(const SettingsEdit &wanted, const SettingsEdit &current);

// Runs one step with the wanted values; the operation reports its own failure.
bool WriteSettingsStep(TDUT &sensor, SettingsStep step, const SettingsEdit &wanted);

} // namespace orsa
