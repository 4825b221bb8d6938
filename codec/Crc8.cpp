/*
 * Computes the checksum one byte at a time through a 256-entry table, whose entries each hold the
 * result of eight shifts of their index.
 */
#include "Crc8.h"

#include <array>

namespace orsa {

namespace {

constexpr std::array<uint8_t, 256> makeTable() {
    std::array<uint8_t, 256> table{};
    for (int value = 0; value < 256; ++value) {
        uint8_t crc = static_cast<uint8_t>(value);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint8_t>((crc >> 1) ^ 0x8C) : static_cast<uint8_t>(crc >> 1);
        table[static_cast<std::size_t>(value)] = crc;
    }
    return table;
}

constexpr std::array<uint8_t, 256> kTable = makeTable();

} // namespace

uint8_t Crc8(const uint8_t *bytes, std::size_t count) {
    uint8_t crc = 0;
    // Register and byte are both eight bits, so the index stays within the table.
    for (std::size_t i = 0; i < count; ++i)
        crc = kTable[crc ^ bytes[i]];
    return crc;
}

} // namespace orsa
