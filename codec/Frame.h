#pragma once

#include <cstddef>
#include <cstdint>

namespace orsa {

// Request: 0x31, address, command, payload..., CRC-8 over everything before it.
// Reply:   0x3E, address, command echo, data..., CRC-8 over everything before it.
constexpr uint8_t kRequestPrefix = 0x31;
constexpr uint8_t kReplyPrefix = 0x3E;
constexpr uint8_t kBroadcastAddress = 0xFF;
constexpr std::size_t kFrameSize = 256;
constexpr std::size_t kMaxCommandBytes = 252; // command byte plus payload

// Results of a transaction besides a valid reply length 1..255.
enum TransactResult : uint16_t {
    kTrNoReply = 0,          // nothing arrived within the reply time-out
    kTrBadRequest = 0xFFFB,  // not sent: the request's length is outside 1..252 command bytes
    kTrLinkBusy = 0xFFFC,    // not sent: another transaction on the link is still in progress
    kTrBadFrame = 0xFFFD,    // checksum right, but prefix, address or command wrong
    kTrBadChecksum = 0xFFFE, // checksum wrong
    kTrPortFailure = 0xFFFF, // not sent or not read: the port is closed or failed
};

// Completes a request whose command byte and payload (n bytes) already stand at offset 2 of frame:
// writes prefix, address and checksum. Returns the frame length n + 3.
std::size_t CompleteRequest(uint8_t *frame, uint8_t address, std::size_t n);

// Checks a reply of len bytes against the request it answers, in the fixed order checksum, prefix,
// address (any address is accepted when the request was a broadcast), command. Returns len when the
// reply is valid, otherwise kTrBadChecksum or kTrBadFrame. A reply too short to hold a header and a
// checksum can never be valid; len 0 is kTrNoReply.
uint16_t CheckReply(const uint8_t *reply, std::size_t len, uint8_t requestAddress, uint8_t requestCommand);

// Builds a complete reply frame from its data bytes (the sensor's side). Returns its length.
std::size_t BuildReply(uint8_t *frame, uint8_t address, uint8_t command, const uint8_t *data,
                       std::size_t dataLen);

} // namespace orsa
