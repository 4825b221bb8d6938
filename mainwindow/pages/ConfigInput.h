#pragma once

// The technological page's input fields read as the sensor takes them: the serial number as an
// unsigned 32-bit number, the averaging delta within its accepted range.

#include <QString>

#include <cstdint>
#include <optional>

namespace orsa {

// The serial number in the field, or nothing when the text is no unsigned 32-bit decimal number.
std::optional<uint32_t> ParseSerialNumber(const QString &text);

// One step down or up, staying within 0 .. 4294967295.
uint32_t StepSerialNumber(uint32_t value, int step);

inline constexpr int kDeltaStabMin = 100;
inline constexpr int kDeltaStabMax = 10000;

enum class DeltaInput { Accepted, NotInteger, OutOfRange };

struct DeltaCheck {
    DeltaInput result = DeltaInput::NotInteger;
    uint16_t value = 0;
};

// The delta as typed: an integer between 100 and 10000 inclusive.
DeltaCheck ParseDeltaStab(const QString &text);

} // namespace orsa
