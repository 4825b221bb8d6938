#pragma once

// Line faults the bus can inject into its replies, and the shapes they give a reply on the wire.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orsa::sim {

using Bytes = std::vector<uint8_t>;

enum class FaultKind {
    None,
    Silence,     // the addressed sensor does not hear the request at all
    BadChecksum, // the reply's last byte is corrupted
    Split,       // the reply arrives in two parts with a pause between them
    Stale,       // bytes left over from an earlier reply arrive in front of the reply
    Drop,        // the port vanishes when a request arrives, after dropAfter more answered requests
};

struct FaultSpec {
    FaultKind kind = FaultKind::None;
    int remaining = -1;      // replies still to be affected; -1 until the fault is switched off
    int splitGapMs = 40;     // pause between the two parts of a split reply
    std::size_t splitAt = 0; // bytes in the first part; 0 = half the reply
    Bytes staleBytes;        // empty: the tail of the previous reply
    int dropAfter = 0;       // requests still answered before the port drops
    int command = -1;        // only requests of this command code are affected; -1 every request
    // Whether the fault is meant for a request of this command code.
    bool meets(uint8_t requestCommand) const { return command < 0 || command == requestCommand; }
    // 1 in oneIn replies is affected, chosen by a pseudo-random sequence from seed: the same seed
    // spoils the same replies of the same exchange, so a run can be repeated. 0 or 1: every reply.
    int oneIn = 0;
    uint32_t seed = 1;
};

// One write to the line: the pause after the previous write ends, then the bytes.
struct WireChunk {
    int gapBeforeMs = 0;
    Bytes bytes;
};

// How a reply goes out under a fault. previousReply is the last reply the bus sent before.
std::vector<WireChunk> ShapeReply(const Bytes &reply, const FaultSpec &fault, const Bytes &previousReply);

// What the line carries when several sensors answer at the same moment: where both drive the line
// the dominant (zero) bits win, so the bytes are ANDed; the longest reply's tail stays.
Bytes MergeCollision(const std::vector<Bytes> &replies);

// Time the bytes take on the line: 10 bits per byte (start, 8 data, stop).
double WireTimeMs(std::size_t bytes, uint32_t baud);

const char *FaultName(FaultKind kind);
std::optional<FaultKind> ParseFaultName(const std::string &name);

} // namespace orsa::sim
