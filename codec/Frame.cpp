/*
 * Requests and replies are built in the caller's buffer, each closed by a CRC-8 that covers the
 * prefix too. CheckReply accepts what BuildReply writes when address and command match.
 */
#include "Frame.h"

#include "Crc8.h"

#include <cstring>

namespace orsa {

std::size_t CompleteRequest(uint8_t *frame, uint8_t address, std::size_t n) {
    frame[0] = kRequestPrefix;
    frame[1] = address;
    // Prefix and address must already stand in the frame, as the sum covers them. For n = 1 it
    // lands at offset 3 and the frame is 4 bytes long.
    frame[n + 2] = Crc8(frame, n + 2);
    return n + 3;
}

uint16_t CheckReply(const uint8_t *reply, std::size_t len, uint8_t requestAddress, uint8_t requestCommand) {
    if (len == 0)
        return kTrNoReply;
    if (reply[len - 1] != Crc8(reply, len - 1))
        return kTrBadChecksum;
    // The length is tested first because the checks below read offsets 1 and 2.
    if (len < 4 || reply[0] != kReplyPrefix)
        return kTrBadFrame;
    if (reply[1] != requestAddress && requestAddress != kBroadcastAddress)
        return kTrBadFrame;
    if (reply[2] != requestCommand)
        return kTrBadFrame;
    return static_cast<uint16_t>(len);
}

std::size_t BuildReply(uint8_t *frame, uint8_t address, uint8_t command, const uint8_t *data,
                       std::size_t dataLen) {
    frame[0] = kReplyPrefix;
    frame[1] = address;
    frame[2] = command;
    if (dataLen > 0)
        std::memcpy(frame + 3, data, dataLen);
    frame[dataLen + 3] = Crc8(frame, dataLen + 3);
    return dataLen + 4;
}

} // namespace orsa
