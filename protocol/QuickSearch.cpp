/*
 * Carries the wait for a range pass from one request to the next: the broadcast seeds it, and each
 * reply goes through seen() before replyTimeoutMs() is asked again.
 */
#include "QuickSearch.h"

#include <algorithm>

namespace orsa {

QuickSpeedPass::QuickSpeedPass(const ReplySeen &broadcast)
    : m_answered(broadcast.anyBytes), m_latencyKnown(broadcast.valid),
      m_collided(broadcast.anyBytes && !broadcast.valid), m_guarded(m_collided),
      m_slowestMs(broadcast.anyBytes ? broadcast.latencyMs : 0) {}

bool QuickSpeedPass::seen(const ReplySeen &reply) {
    if (reply.valid) {
        m_slowestMs = std::max(m_slowestMs, reply.latencyMs);
        return false;
    }
    // Tests m_collided, not m_guarded, so later strays are still reported after the first has
    // ended the guard.
    if (!m_collided || !reply.anyBytes)
        return false;
    m_guarded = false;
    return true;
}

uint16_t QuickSpeedPass::replyTimeoutMs(bool lastOfPass) const {
    if (!m_latencyKnown && (!m_guarded || lastOfPass))
        return kProtocolReplyTimeoutMs;
    // A slowest latency of 20 ms gives 60; 5 ms gives 15, raised to 30.
    const int wait = kQuickLatencyFactor * std::max(m_slowestMs, 0);
    return static_cast<uint16_t>(
        std::clamp(wait, int(kQuickMinReplyTimeoutMs), int(kProtocolReplyTimeoutMs)));
}

} // namespace orsa
