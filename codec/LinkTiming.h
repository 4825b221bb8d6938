#pragma once

#include <cstdint>

namespace orsa {

// Every wait of the serial link in one place, as values only, so that the settings file can choose
// them without the link: the link holds one of these and hands a copy to its worker with each
// request, so a change takes effect at the next request. The defaults are the protocol's own timing.
inline constexpr int kProtocolTurnaroundMs = 15;
// Below this a sensor's transceiver cannot switch back to listening, however fast its UART.
inline constexpr int kMinTurnaroundMs = 2;
// How long a transaction waits for the first byte of its reply.
inline constexpr uint16_t kProtocolReplyTimeoutMs = 100;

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
    int turnaroundMs = kProtocolTurnaroundMs;
    // Fast exchange: a read ends as soon as the expected reply length has arrived with a valid
    // checksum (anything else still ends by silence), and turnaroundMs may be shorter than the
    // protocol's pause. Off, every wait is the protocol's own.
    bool fastReply = false;
    // A blocking call waits at most this many steps: open and close in long steps, transfers in short.
    int callSteps = 500;
    int openCloseStepMs = 10;
    int transferStepMs = 2;
    // How long a transaction waits for the first byte of its reply.
    uint16_t replyTimeoutMs = kProtocolReplyTimeoutMs;
    // Pause after the bootloader has taken the start of a firmware update, before the first block.
    int bootSettleMs = 250;

    // The network's round trip to a serial server (0 for a local port): a reply comes that much
    // later, and the pauses within it may be that much longer.
    int roundTripMs = 0;

    int firstByteSteps(uint16_t timeoutMs) const { return (timeoutMs + roundTripMs) / firstByteStepMs + 2; }
    int writePauseMs(int bytes) const { return bytes / writeBytesPerMs; }

    // This timing with the fast exchange on and the given pause after a read (raised to the minimum).
    LinkTiming fast(int turnaround) const {
        LinkTiming timing = *this;
        timing.fastReply = true;
        timing.turnaroundMs = turnaround < kMinTurnaroundMs ? kMinTurnaroundMs : turnaround;
        return timing;
    }
    // This timing over a network with the given round trip: the first byte waited for and the quiet
    // that ends a reply longer by it.
    LinkTiming overRoundTrip(int ms) const {
        LinkTiming timing = *this;
        timing.quietMs += ms - roundTripMs;
        timing.roundTripMs = ms;
        return timing;
    }
    // This timing back on the protocol's waits: what a link falls back to when a fast exchange fails.
    LinkTiming protocol() const {
        LinkTiming timing = *this;
        timing.fastReply = false;
        timing.turnaroundMs = kProtocolTurnaroundMs;
        return timing;
    }
};

} // namespace orsa
