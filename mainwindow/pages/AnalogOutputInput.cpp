/*
 * Parses the three texts in order, then has the sensor's limits judge them together.
 */
#include "AnalogOutputInput.h"

#include <array>

namespace orsa {

AnalogOutputCheck CheckAnalogOutput(const QString &vdd, const QString &vmax, const QString &vmin) {
    AnalogOutputCheck check;
    const std::array<const QString *, 3> texts{&vdd, &vmax, &vmin};
    std::array<uint16_t, 3> values{};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        bool ok = false;
        const int value = texts[i]->trimmed().toInt(&ok);
        if (!ok) {
            check.badField = int(i);
            return check;
        }
        // Wraps modulo 65536 before the limits are checked: 65537 is judged as 1.
        values[i] = static_cast<uint16_t>(value);
    }
    // VMin goes before VMax here, the reverse of the reading order.
    check.value = AnalogOutput{values[0], values[2], values[1]};
    check.valid = AnalogOutputValid(check.value);
    return check;
}

} // namespace orsa
