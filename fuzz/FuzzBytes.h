#pragma once

// Takes a fuzzer's input apart into the values a target needs; past the end every read gives zeros,
// so any input is usable.

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace orsa::fuzz {

class FuzzBytes {
public:
    FuzzBytes(const uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_pos >= m_size; }
    std::size_t remaining() const { return empty() ? 0 : m_size - m_pos; }

    uint8_t byte() { return empty() ? 0 : m_data[m_pos++]; }
    // The next byte without taking it (0 at the end).
    uint8_t peek() const { return empty() ? 0 : m_data[m_pos]; }
    uint16_t word() { return static_cast<uint16_t>(byte() | (byte() << 8)); }
    uint32_t dword() { return word() | (uint32_t{word()} << 16); }

    // Up to n bytes (fewer at the end of the input).
    QByteArray take(std::size_t n) {
        const std::size_t count = n < remaining() ? n : remaining();
        QByteArray bytes(reinterpret_cast<const char *>(m_data + m_pos), static_cast<qsizetype>(count));
        m_pos += count;
        return bytes;
    }
    // Exactly n bytes into out, zero-padded at the end of the input.
    void fill(uint8_t *out, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            out[i] = byte();
    }

private:
    const uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// Stops the run with a crash that libFuzzer saves as a reproducer: a property of our own code broke.
[[noreturn]] void Violated(const char *what);

#define ORSA_FUZZ_CHECK(condition)                                                                           \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            ::orsa::fuzz::Violated(#condition);                                                              \
    } while (false)

} // namespace orsa::fuzz
