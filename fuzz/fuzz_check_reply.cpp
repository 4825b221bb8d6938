// Reply validation: any bytes of any length against any request address and command. The checks
// must never read outside the reply, must accept only what a sensor could have sent, and must accept
// every frame the sensor's own side builds.

#include "FuzzBytes.h"
#include "codec/Crc8.h"
#include "codec/Frame.h"

#include <cstring>
#include <vector>

using namespace orsa;
using orsa::fuzz::FuzzBytes;

namespace {

void checkVerdict(const std::vector<uint8_t> &reply, uint8_t address, uint8_t command) {
    const std::size_t len = reply.size();
    // An exact-size copy, so that a read past the reply's end is caught.
    const uint16_t verdict = CheckReply(reply.data(), len, address, command);
    if (len == 0) {
        ORSA_FUZZ_CHECK(verdict == kTrNoReply);
        return;
    }
    const bool checksumOk = reply[len - 1] == Crc8(reply.data(), len - 1);
    if (!checksumOk) {
        ORSA_FUZZ_CHECK(verdict == kTrBadChecksum);
        return;
    }
    const bool frameOk = len >= 4 && reply[0] == kReplyPrefix &&
                         (reply[1] == address || address == kBroadcastAddress) && reply[2] == command;
    ORSA_FUZZ_CHECK(verdict == (frameOk ? uint16_t(len) : uint16_t(kTrBadFrame)));
}

void checkBuiltReply(uint8_t address, uint8_t command, const QByteArray &data) {
    if (data.size() > 251)
        return;
    uint8_t frame[kFrameSize];
    const std::size_t len =
        BuildReply(frame, address, command, reinterpret_cast<const uint8_t *>(data.constData()),
                   static_cast<std::size_t>(data.size()));
    ORSA_FUZZ_CHECK(len == static_cast<std::size_t>(data.size()) + 4);
    ORSA_FUZZ_CHECK(CheckReply(frame, len, address, command) == len);
    ORSA_FUZZ_CHECK(CheckReply(frame, len, kBroadcastAddress, command) == len);
}

void checkRequest(uint8_t address, const QByteArray &payload) {
    if (payload.isEmpty() || payload.size() > static_cast<qsizetype>(kMaxCommandBytes))
        return;
    uint8_t frame[kFrameSize] = {};
    std::memcpy(frame + 2, payload.constData(), static_cast<std::size_t>(payload.size()));
    const std::size_t n = static_cast<std::size_t>(payload.size());
    ORSA_FUZZ_CHECK(CompleteRequest(frame, address, n) == n + 3);
    ORSA_FUZZ_CHECK(frame[0] == kRequestPrefix && frame[1] == address);
    ORSA_FUZZ_CHECK(Crc8(frame, n + 3) == 0); // a frame with its CRC-8 appended checks to zero
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    FuzzBytes in(data, size);
    const uint8_t address = in.byte();
    const uint8_t command = in.byte();
    const QByteArray rest = in.take(size);
    const std::vector<uint8_t> reply(rest.begin(), rest.end());
    checkVerdict(reply, address, command);
    checkBuiltReply(address, command, rest);
    checkRequest(address, rest);
    return 0;
}
