#pragma once

// The analog-output fields of the Service page as the sensor's limits judge them.

#include "codec/Codecs.h"

#include <QString>

namespace orsa {

struct AnalogOutputCheck {
    // The first field, in the order Vdd, VMax, VMin (0, 1, 2), that holds no integer; -1 for none.
    int badField = -1;
    // All three are integers and within the sensor's limits.
    bool valid = false;
    AnalogOutput value;
};

// Reads the fields in the order Vdd, VMax, VMin and stops at the first that is no integer. The values
// are judged as the unsigned 16-bit numbers the sensor receives.
AnalogOutputCheck CheckAnalogOutput(const QString &vdd, const QString &vmax, const QString &vmin);

} // namespace orsa
