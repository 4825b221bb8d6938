#pragma once

// How long an error report stays on the status line: three polling ticks. A success or an
// information report leaves the count alone; a later error starts it again.

#include <cstdint>

namespace orsa {

class StatusHold {
public:
    static constexpr uint8_t kTicks = 3;

    // Every status report passes here with its kind.
    void report(int kind);
    // One polling tick; true when the count has just run out, so the page text is due again.
    bool tick();

    uint8_t count() const { return m_count; }

private:
    uint8_t m_count = 0;
};

} // namespace orsa
