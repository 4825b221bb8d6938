#pragma once

#include <cstdint>

namespace orsa {

// Every wait of the serial link in one place: the link holds one of these and hands a copy to its
// worker with each request, so a change takes effect at the next request. The defaults are the
// protocol's own timing.
struct LinkTiming {
    // The worker looks for a request at least this often when nobody wakes it.
    int idleWakeupMs = 500;
    // Pause after a write: one millisecond per this many bytes (integer division).
    int writeBytesPerMs = 10;
    // First byte of a reply: sleeps of this length, (time-out div step) + 2 of them.
    int firstByteStepMs = 10;
    // End of a reply: this long without a new byte, checked at most quietStepsMax times.
    int quietMs = 20;
    int quietStepsMax = 25;
    // Pause after a read before its result is delivered; the sensor needs it before the next request.
    int turnaroundMs = 15;
    // A blocking call waits at most this many steps: open and close in long steps, transfers in short.
    int callSteps = 500;
    int openCloseStepMs = 10;
    int transferStepMs = 2;
    // How long a transaction waits for the first byte of its reply.
    uint16_t replyTimeoutMs = 100;
    // Pause after the bootloader has taken the start of a firmware update, before the first block.
    int bootSettleMs = 250;

    int firstByteSteps(uint16_t timeoutMs) const { return timeoutMs / firstByteStepMs + 2; }
    int writePauseMs(int bytes) const { return bytes / writeBytesPerMs; }
};

} // namespace orsa
