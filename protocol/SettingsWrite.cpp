/*
 * Splits a settings write into planning and sending. SettingsWritePlan only compares two sets of
 * values, and an empty list means that they agree. WriteSettingsStep then sends one step, and its
 * caller decides whether to go on after a false.
 */
#include "SettingsWrite.h"

#include "protocol/TDUT.h"

namespace orsa {

std::vector<SettingsStep> SettingsWritePlan(const SettingsEdit &wanted, const SettingsEdit &current) {
    std::vector<SettingsStep> steps;
    if (wanted.speed != current.speed)
        steps.push_back(SettingsStep::Speed);
    if (wanted.outInterval != current.outInterval)
        steps.push_back(SettingsStep::OutInterval);
    if (wanted.filterInterval != current.filterInterval || wanted.freqOutMax != current.freqOutMax)
        steps.push_back(SettingsStep::FilterAndFreqMax);
    if (wanted.outMode != current.outMode)
        steps.push_back(SettingsStep::OutMode);
    if (wanted.pullUp != current.pullUp)
        steps.push_back(SettingsStep::PullUp);
    return steps;
}

bool WriteSettingsStep(TDUT &sensor, SettingsStep step, const SettingsEdit &wanted) {
    switch (step) {
    case SettingsStep::Speed:
        return sensor.WriteSpeed(wanted.speed);
    case SettingsStep::OutInterval:
        return sensor.WriteOutInterval(wanted.outInterval);
    case SettingsStep::FilterAndFreqMax:
        // Both values are sent even when one differs, so wanted must also carry the value that is
        // to stay.
        return sensor.WriteFilterAndFreqMax(wanted.filterInterval, wanted.freqOutMax, 0);
    case SettingsStep::OutMode:
        return sensor.WriteOutMode(uint8_t(wanted.outMode));
    case SettingsStep::PullUp:
        return sensor.WritePullUp(wanted.pullUp);
    }
    // Reached only with a value outside the enumeration.
    return false;
}

} // namespace orsa
