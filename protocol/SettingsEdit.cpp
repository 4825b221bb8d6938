/*
 * Copies the sensor object's fields without sending a request, so the result is only as fresh as
 * those fields.
 */
#include "SettingsEdit.h"

#include "protocol/TDUT.h"

namespace orsa {

SettingsEdit SettingsEditOf(const TDUT &sensor) {
    SettingsEdit edit;
    edit.speed = sensor.Speed;
    edit.outInterval = sensor.OutInterval;
    edit.filterInterval = sensor.FilterInterval;
    edit.freqOutMax = sensor.FreqOutMax;
    edit.outMode = sensor.OutMode;
    edit.pullUp = sensor.PullUp;
    return edit;
}

} // namespace orsa
