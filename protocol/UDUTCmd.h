#pragma once

// The sensor protocol over the serial link: the shared frames, the one transaction routine and the
// main sensor object.

#include "protocol/Frame.h"
#include "serial/URS232.h"

#include <cstdint>

namespace orsa {

class TDUT;

// The shared request and reply frames. A command routine writes its command byte and payload into
// TxFrame from offset 2, calls Transact, and reads the reply from RxFrame before the next transaction.
extern uint8_t TxFrame[kFrameSize];
extern uint8_t RxFrame[kFrameSize];

constexpr uint16_t kReplyTimeoutMs = 100;

// Completes and sends the request of n command-and-payload bytes to the sensor's address, reads the
// reply and checks it. Returns the reply length, or kTrNoReply, kTrBadFrame, kTrBadChecksum,
// kTrPortFailure (see TransactResult).
// Bytes of the request that must not appear in the port log (a password) are named by mask.
uint16_t Transact(const TDUT &sensor, std::size_t n, LogMask mask = {});

// Where a password travels in a request: the four bytes after the command byte.
constexpr LogMask kPasswordMask{3, 4};

// The main sensor object all pages use. Created on first use, which the program makes happen at
// start-up, with the PC identifier read.
TDUT &DUT();

} // namespace orsa
