/*
 * Turns a finished reply into the timed writes that a chosen line fault makes of it, merges
 * replies that overlap, and computes how long bytes occupy the line. The functions hold no state:
 * the caller passes in the previous reply and decides whether a fault applies.
 */
#include "Faults.h"

#include <algorithm>

namespace orsa::sim {

namespace {

constexpr std::size_t kStaleTail = 4;

Bytes staleBytesFor(const FaultSpec &fault, const Bytes &previousReply) {
    if (!fault.staleBytes.empty())
        return fault.staleBytes;
    if (previousReply.empty())
        return Bytes{0x3E, 0x00}; // a reply's start cut off by a line disturbance
    // A previous reply shorter than four bytes is taken whole.
    const std::size_t tail = std::min(kStaleTail, previousReply.size());
    return Bytes(previousReply.end() - static_cast<std::ptrdiff_t>(tail), previousReply.end());
}

} // namespace

std::vector<WireChunk> ShapeReply(const Bytes &reply, const FaultSpec &fault, const Bytes &previousReply) {
    switch (fault.kind) {
    case FaultKind::Silence:
        return {};
    case FaultKind::BadChecksum: {
        Bytes corrupted = reply;
        // An empty reply has no last byte to change; otherwise the XOR with a nonzero constant is
        // certain to alter it.
        if (!corrupted.empty())
            corrupted.back() ^= 0x5A;
        return {WireChunk{0, corrupted}};
    }
    case FaultKind::Split: {
        if (reply.size() < 2)
            return {WireChunk{0, reply}};
        // Both parts stay non-empty: nine bytes split 4 and 5 when splitAt is 0, and 8 and 1 when
        // splitAt is 20.
        const std::size_t at =
            fault.splitAt == 0 ? reply.size() / 2 : std::min(fault.splitAt, reply.size() - 1);
        const auto middle = reply.begin() + static_cast<std::ptrdiff_t>(at);
        return {WireChunk{0, Bytes(reply.begin(), middle)},
                WireChunk{std::max(0, fault.splitGapMs), Bytes(middle, reply.end())}};
    }
    case FaultKind::Stale: {
        Bytes bytes = staleBytesFor(fault, previousReply);
        bytes.insert(bytes.end(), reply.begin(), reply.end());
        return {WireChunk{0, bytes}};
    }
    case FaultKind::Drop: // the bus acts on it before any reply exists
    case FaultKind::None:
        break;
    }
    return {WireChunk{0, reply}};
}

Bytes MergeCollision(const std::vector<Bytes> &replies) {
    Bytes merged;
    for (const Bytes &reply : replies) {
        for (std::size_t i = 0; i < reply.size(); ++i) {
            // Where an earlier reply already put a byte the two are ANDed, beyond that the byte is
            // appended: 3E 01 and 3E 02 05 merge to 3E 00 05.
            if (i < merged.size())
                merged[i] &= reply[i];
            else
                merged.push_back(reply[i]);
        }
    }
    return merged;
}

double WireTimeMs(std::size_t bytes, uint32_t baud) {
    // Twelve bytes at 9600 baud take 12.5 ms; a speed of 0 gives no time instead of a division by
    // zero.
    return baud == 0 ? 0.0 : static_cast<double>(bytes) * 10.0 * 1000.0 / baud;
}

const char *FaultName(FaultKind kind) {
    switch (kind) {
    case FaultKind::Silence:
        return "silence";
    case FaultKind::BadChecksum:
        return "badcrc";
    case FaultKind::Split:
        return "split";
    case FaultKind::Stale:
        return "stale";
    case FaultKind::Drop:
        return "drop";
    case FaultKind::None:
        break;
    }
    return "off";
}

// Searches by FaultName(), so both directions share one spelling; case matters, and a new kind
// must be added to this list as well to be found.
std::optional<FaultKind> ParseFaultName(const std::string &name) {
    for (FaultKind kind : {FaultKind::None, FaultKind::Silence, FaultKind::BadChecksum, FaultKind::Split,
                           FaultKind::Stale, FaultKind::Drop})
        if (name == FaultName(kind))
            return kind;
    return std::nullopt;
}

} // namespace orsa::sim
