#pragma once

// When the TX and RX lamps go dark: each frame lights its lamp, and a lamp goes dark on the first
// check more than 100 ms after its last frame. Times are milliseconds of a monotonic clock.

#include <QtGlobal>

namespace orsa {

class LampTiming {
public:
    static constexpr qint64 kLitMs = 100;

    // Both lamps dark, as if their last frames were long ago.
    explicit LampTiming(qint64 now);

    void frameSent(qint64 now);
    void frameReceived(qint64 now);
    // The periodic check; returns true when both lamps are dark, so the check can stop.
    bool check(qint64 now);

    bool txLit() const { return m_txLit; }
    bool rxLit() const { return m_rxLit; }

private:
    qint64 m_lastTx;
    qint64 m_lastRx;
    bool m_txLit = false;
    bool m_rxLit = false;
};

} // namespace orsa
