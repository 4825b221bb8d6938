#pragma once

// A settings write as the General page makes it: which of the operating settings differ from the
// sensor object's, written in a fixed order, one sensor operation per step. The page, profiles and
// orsa-cli write settings through these steps, so every writer sends the same commands and stamps.

#include "SettingsEdit.h"

#include <vector>

namespace orsa {

// The writes of a settings write, in the order they are sent.
enum class SettingsStep { Speed, OutInterval, FilterAndFreqMax, OutMode, PullUp };
// The steps whose values differ between the controls and the sensor object; averaging time and
// frequency maximum travel together, so a change of either sends both.
std::vector<SettingsStep> SettingsWritePlan(const SettingsEdit &wanted, const SettingsEdit &current);

// Runs one step with the wanted values; the operation reports its own failure.
bool WriteSettingsStep(TDUT &sensor, SettingsStep step, const SettingsEdit &wanted);

} // namespace orsa
