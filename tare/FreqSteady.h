#pragma once

// The last five raw frequencies the tare page has shown, and whether they agree: the level display
// turns green only when the tank has settled.

#include <array>
#include <cstdint>

namespace orsa {

class FreqHistory {
public:
    static constexpr int kSize = 5;

    // Stores a reading over the oldest one.
    void add(uint32_t rawFreq);
    // True when every entry lies within a five-thousandth of the mean of the five (integer
    // arithmetic: tolerance = mean div 5000). Red until five readings have been seen, since the
    // ring starts at zero.
    bool steady() const;

    const std::array<uint32_t, kSize> &entries() const { return m_entries; }
    int position() const { return m_position; }

private:
    std::array<uint32_t, kSize> m_entries{};
    int m_position = 0;
};

} // namespace orsa
