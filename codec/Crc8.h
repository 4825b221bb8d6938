#pragma once

#include <cstddef>
#include <cstdint>

namespace orsa {

// CRC-8/MAXIM (Dallas 1-Wire): reflected polynomial 0x8C, initial value 0, no final inversion.
// Every request and reply frame of the sensor protocol ends with it.
uint8_t Crc8(const uint8_t *bytes, std::size_t count);

} // namespace orsa
