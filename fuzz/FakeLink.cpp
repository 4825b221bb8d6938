#include "FakeLink.h"

#include "protocol/Crc8.h"
#include "protocol/Frame.h"
#include "serial/PortState.h"
#include "serial/URS232.h"

#include <QByteArray>

#include <algorithm>

namespace orsa {

std::atomic<bool> PortOpen{false};
bool PortBusy = false;
uint8_t PortState = PsIdle;

namespace {

fuzz::FuzzBytes *gInput = nullptr;
uint8_t gAddress = 0; // of the last request sent
uint8_t gCommand = 0;

constexpr uint8_t kPortFailed = 0xC0;
constexpr uint8_t kSendFails = 0xC1;

uint16_t completedReply(uint8_t *buffer, std::size_t dataLen, bool spoilChecksum) {
    const QByteArray data = gInput->take(dataLen);
    const std::size_t len =
        BuildReply(buffer, gAddress, gCommand, reinterpret_cast<const uint8_t *>(data.constData()),
                   static_cast<std::size_t>(data.size()));
    if (spoilChecksum)
        buffer[len - 1] ^= 0x5A;
    return static_cast<uint16_t>(len);
}

uint16_t rawReply(uint8_t *buffer, std::size_t count) {
    const QByteArray bytes = gInput->take(count);
    std::copy(bytes.cbegin(), bytes.cend(), buffer);
    return static_cast<uint16_t>(bytes.size());
}

} // namespace

namespace fuzz {

void SetFakeLinkInput(FuzzBytes *input) {
    gInput = input;
    PortOpen = false;
    PortBusy = false;
    PortState = PsIdle;
}

} // namespace fuzz

uint8_t open232(const QString &, uint32_t) {
    PortOpen = true;
    return 0;
}

void close232() {
    PortOpen = false;
}

uint8_t rs232conf(uint32_t) {
    return 0;
}

uint8_t rs232send(const uint8_t *bytes, uint8_t count, LogMask) {
    ORSA_FUZZ_CHECK(count >= 4 && bytes[0] == kRequestPrefix);
    ORSA_FUZZ_CHECK(Crc8(bytes, count) == 0);
    gAddress = bytes[1];
    gCommand = bytes[2];
    if (gInput && gInput->peek() == kSendFails) {
        gInput->byte();
        return 255;
    }
    return 0;
}

uint16_t rs232rd(uint8_t *buffer, uint16_t) {
    if (!gInput || gInput->empty())
        return 0;
    const uint8_t header = gInput->byte();
    const std::size_t n = header & 0x3F;
    switch (header >> 6) {
    case 0:
        return rawReply(buffer, n);
    case 1:
        return completedReply(buffer, n, false);
    case 2:
        return completedReply(buffer, n, true);
    default:
        break;
    }
    if (header == kPortFailed)
        return 0xFFFF;
    if (header == kSendFails)
        return 0;
    return rawReply(buffer, gInput->byte());
}

} // namespace orsa
