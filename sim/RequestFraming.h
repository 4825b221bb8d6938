#pragma once

// Where a request frame ends in a stream of bytes from the line. The sensor has no frame delimiter:
// the command byte tells the length, except for the change stamp whose type byte tells it.

#include <cstddef>
#include <cstdint>

namespace orsa::sim {

// Smallest and largest request frame of a change stamp (prefix, address, command, 10 fixed bytes,
// 1..6 change bytes, checksum), and where its change type stands.
constexpr std::size_t kStampMinFrame = 15;
constexpr std::size_t kStampMaxFrame = 20;
constexpr std::size_t kStampTypeOffset = 13;

struct FrameScan {
    enum Kind {
        NeedMore, // a frame may still be arriving
        Frame,    // the first `length` bytes are one request frame (its checksum is not checked)
        Garbage,  // the first `length` bytes can never start a frame: drop them
    };
    Kind kind = NeedMore;
    std::size_t length = 0;
};

// Examines the bytes received so far. gapElapsed tells that the line has been quiet for longer than
// the inter-frame gap, so what has arrived is all there is.
FrameScan ScanRequest(const uint8_t *bytes, std::size_t count, bool gapElapsed);

// True when the frame has a length that its command (and stamp type) allows and a valid checksum.
bool IsWellFormedRequest(const uint8_t *frame, std::size_t length);

} // namespace orsa::sim
