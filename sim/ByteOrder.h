/*
 * Appends integers to a byte vector and reads them from raw bytes in a stated byte order, whatever
 * the host's own. The Put functions drop the bits above their width; the Get functions check no
 * length, so the caller must supply two or four readable bytes.
 */
#pragma once

// Each sensor command fixes its own byte order; these keep the encoders short and explicit.

#include <cstdint>
#include <vector>

namespace orsa::sim {

inline void PutLe16(std::vector<uint8_t> &out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void PutBe16(std::vector<uint8_t> &out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

inline void PutBe24(std::vector<uint8_t> &out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 16));
    PutBe16(out, value);
}

// Emits the top byte and leaves the rest to the narrower function: 0x12345678 goes out as 12 34 56
// 78.
inline void PutBe32(std::vector<uint8_t> &out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 24));
    PutBe24(out, value);
}

inline uint16_t GetLe16(const uint8_t *bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline uint32_t GetLe32(const uint8_t *bytes) {
    // Each byte is widened to unsigned first, since a top byte of 0x80 or more shifted as int
    // would reach the sign bit.
    return uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) |
           (uint32_t{bytes[3]} << 24);
}

inline uint32_t GetBe32(const uint8_t *bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
           uint32_t{bytes[3]};
}

} // namespace orsa::sim
