/*
 * Keeps the slowest valid latency seen at one speed and derives the next request's time-out from
 * it.
 */
#include "QuickSearch.h"

#include <algorithm>

namespace orsa {

QuickSpeedPass::QuickSpeedPass(const ReplySeen &broadcast)
    : m_answered(broadcast.anyBytes), m_latencyKnown(broadcast.valid),
      m_slowestMs(broadcast.valid ? broadcast.latencyMs : 0) {}

void QuickSpeedPass::seen(const ReplySeen &reply) {
    if (reply.valid)
        m_slowestMs = std::max(m_slowestMs, reply.latencyMs);
}

uint16_t QuickSpeedPass::replyTimeoutMs() const {
    if (!m_latencyKnown)
        return kProtocolReplyTimeoutMs;
    // A slowest latency of 12 ms gives 36; 5 gives 15, raised to 30; 40 gives 120, cut to 100.
    const int wait = kQuickLatencyFactor * std::max(m_slowestMs, 0);
    return static_cast<uint16_t>(
        std::clamp(wait, int(kQuickMinReplyTimeoutMs), int(kProtocolReplyTimeoutMs)));
}

} // namespace orsa
