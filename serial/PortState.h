#pragma once

#include <cstdint>

namespace orsa {

// State codes of the serial worker; the same codes travel in the worker's State and in PortState.
enum PortStateCode : uint8_t {
    PsIdle = 0,   // the last request finished without error
    PsPosted = 1, // a request was posted by a blocking call and not yet taken
    PsSending = 2,
    PsReceiving = 3, // receiving or reconfiguring
    PsStarting = 5,  // starting up or shutting down
    PsFailed = 13,   // the port is being closed and the worker ends
};

} // namespace orsa
