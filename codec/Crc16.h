#pragma once

#include <cstddef>
#include <cstdint>

namespace orsa {

// CRC-16/MODBUS: reflected polynomial 0xA001, initial value 0xFFFF, no final inversion. Firmware
// files carry it over their image.
uint16_t Crc16Modbus(const uint8_t *bytes, std::size_t count);

} // namespace orsa
