/*
 * Parses typed numbers into a value or a refusal, and steps a serial number without wrapping at
 * either end.
 */
#include "ConfigInput.h"

#include <limits>

namespace orsa {

std::optional<uint32_t> ParseSerialNumber(const QString &text) {
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok, 10);
    // The sign test refuses "-0" as well, whatever toUInt makes of it.
    if (!ok || text.trimmed().startsWith(QLatin1Char('-')))
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

uint32_t StepSerialNumber(uint32_t value, int step) {
    if (step < 0)
        return value == 0 ? value : value - 1;
    if (step > 0)
        return value == std::numeric_limits<uint32_t>::max() ? value : value + 1;
    return value;
}

DeltaCheck ParseDeltaStab(const QString &text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return {DeltaInput::NotInteger, 0};
    // Both bounds pass: 100 and 10000 are accepted, 99 is OutOfRange.
    if (value < kDeltaStabMin || value > kDeltaStabMax)
        return {DeltaInput::OutOfRange, 0};
    return {DeltaInput::Accepted, static_cast<uint16_t>(value)};
}

} // namespace orsa
