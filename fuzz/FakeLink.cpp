/*
 * Plays the sensor's side of the line from fuzzer input. A send checks the request frame and
 * remembers its address and command; a later read takes a header byte and builds the reply from
 * them, so a well-formed reply needs a send before it.
 */
#include "FakeLink.h"

#include "codec/Crc8.h"
#include "codec/Frame.h"

#include <QByteArray>

#include <algorithm>

namespace orsa::fuzz {

namespace {

constexpr uint8_t kPortFailed = 0xC0;
constexpr uint8_t kSendFails = 0xC1;

} // namespace

uint16_t FakeLink::completedReply(uint8_t *buffer, std::size_t dataLen, bool spoilChecksum) {
    const QByteArray data = m_input.take(dataLen);
    const std::size_t len =
        BuildReply(buffer, m_address, m_command, reinterpret_cast<const uint8_t *>(data.constData()),
                   static_cast<std::size_t>(data.size()));
    // XOR with a non-zero value always changes the checksum byte, so the reply is certain to be
    // wrong.
    if (spoilChecksum)
        buffer[len - 1] ^= 0x5A;
    return static_cast<uint16_t>(len);
}

uint16_t FakeLink::rawReply(uint8_t *buffer, std::size_t count) {
    const QByteArray bytes = m_input.take(count);
    std::copy(bytes.cbegin(), bytes.cend(), buffer);
    return static_cast<uint16_t>(bytes.size());
}

uint8_t FakeLink::open232(const QString &portName, uint32_t) {
    m_open = true;
    m_name = portName;
    return 0;
}

uint8_t FakeLink::rs232send(const uint8_t *bytes, uint8_t count, LogMask) {
    ORSA_FUZZ_CHECK(count >= 4 && bytes[0] == kRequestPrefix);
    ORSA_FUZZ_CHECK(Crc8(bytes, count) == 0);
    m_address = bytes[1];
    m_command = bytes[2];
    // Only peeked at, since any other header belongs to the next read.
    if (!m_input.empty() && m_input.peek() == kSendFails) {
        m_input.byte();
        return 255;
    }
    return 0;
}

uint16_t FakeLink::rs232rd(uint8_t *buffer, const ReplyWait &) {
    if (m_input.empty())
        return 0;
    // The top two bits choose the kind and the low six the length: 0x45 gives kind 1 with n = 5, a
    // valid reply of 9 bytes.
    const uint8_t header = m_input.byte();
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
    // Met by a read when no send has consumed it; it then counts as no reply.
    if (header == kSendFails)
        return 0;
    return rawReply(buffer, m_input.byte());
}

} // namespace orsa::fuzz
