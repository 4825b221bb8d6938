#pragma once

// The quick range search's decisions, apart from the port so that they can be tested without a line.
// One broadcast Identify per speed comes first: a speed where nothing at all came back (not even a
// garbled collision) holds no sensor that answers a broadcast, and its range pass is left out. At a
// speed that answered, each request of the range pass waits for a first byte three times as long as
// the slowest sensor seen there took, within 30..100 ms.
//
// A broadcast that came back garbled (several sensors at once) tells only when the quickest of them
// began. Its pass starts from that latency too, but guarded: a sensor slower than the wait answers
// after the read has given up, and its reply is then the first thing the next request's read finds,
// in front of or instead of that request's own reply, so it comes back as bytes that are no reply.
// Such a stray ends the guard: the rest of the pass waits the protocol's full time, and the two
// addresses each stray of the pass may hide are asked again with that wait once the pass is over.
// The pass's last request waits in full from the start, since no next request would show its late
// reply.

#include "codec/LinkTiming.h" // kProtocolReplyTimeoutMs

#include <cstdint>

namespace orsa {

// The least the quick search shortens the first-byte time-out to.
inline constexpr uint16_t kQuickMinReplyTimeoutMs = 30;
// How many times the slowest latency seen a request waits for its first byte.
inline constexpr int kQuickLatencyFactor = 3;

// What one request got back: whether any byte came at all, whether it was one valid reply, and how
// long its first byte took (meaningful only when a byte came).
struct ReplySeen {
    bool anyBytes = false;
    bool valid = false;
    int latencyMs = 0;
};

// The range pass at one speed of a quick search: whether to run it, and how long each request waits.
class QuickSpeedPass {
public:
    // Starts from what the broadcast at this speed got back.
    explicit QuickSpeedPass(const ReplySeen &broadcast);

    // Something answered the broadcast: the range pass runs at this speed.
    bool worthSearching() const { return m_answered; }
    // Takes in a reply of the range pass: a slower sensor lengthens the wait of the requests after
    // it. Returns whether the reply was a stray at a collided speed: the request before it and this
    // one are to be asked again with the protocol's wait.
    bool seen(const ReplySeen &reply);
    // The first-byte time-out for the next request of the pass; lastOfPass for its last request.
    uint16_t replyTimeoutMs(bool lastOfPass = false) const;

private:
    bool m_answered = false;
    bool m_latencyKnown = false;
    bool m_collided = false; // the broadcast came back garbled
    bool m_guarded = false;  // collided, and no stray seen yet
    int m_slowestMs = 0;
};

} // namespace orsa
