/*
 * Runs each byte through a 16-bit register, low bit first; an empty input returns the initial
 * 0xFFFF.
 */
#include "Crc16.h"

namespace orsa {

uint16_t Crc16Modbus(const uint8_t *bytes, std::size_t count) {
    uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

} // namespace orsa
