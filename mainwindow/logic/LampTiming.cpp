/*
 * Keeps the time of the last frame per direction and lets check() compare it with the caller's
 * clock.
 */
#include "LampTiming.h"

namespace orsa {

namespace {
constexpr qint64 kLongAgoMs = 86400LL * 86400 * 1000; // 86400 days
} // namespace

LampTiming::LampTiming(qint64 now) : m_lastTx(now - kLongAgoMs), m_lastRx(now - kLongAgoMs) {}

void LampTiming::frameSent(qint64 now) {
    m_lastTx = now;
    m_txLit = true;
}

void LampTiming::frameReceived(qint64 now) {
    m_lastRx = now;
    m_rxLit = true;
}

bool LampTiming::check(qint64 now) {
    // Strictly greater: a frame sent at 1000 is still lit at 1100 and dark at 1101.
    if (now - m_lastTx > kLitMs)
        m_txLit = false;
    if (now - m_lastRx > kLitMs)
        m_rxLit = false;
    return !m_txLit && !m_rxLit;
}

} // namespace orsa
