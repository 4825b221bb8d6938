/*
 * Answers requests out of the fuzzer's input by way of a responder handed to the port in memory.
 * Sending and reading first peek at the next input byte for a failure mark, then leave the work to
 * the base class, so input bytes are used strictly in the order of the calls.
 */
#include "FakeLink.h"

#include "codec/Crc8.h"
#include "codec/Frame.h"

namespace orsa::fuzz {

namespace {

constexpr uint8_t kPortFailed = 0xC0;
constexpr uint8_t kSendFails = 0xC1;

} // namespace

FakeLink::FakeLink(FuzzBytes &input) : m_input(input) {
    setResponder([this](const QByteArray &request) { return reply(request); });
}

uint8_t FakeLink::send(const uint8_t *bytes, uint8_t count, LogMask mask) {
    ORSA_FUZZ_CHECK(count >= 4 && bytes[0] == kRequestPrefix);
    ORSA_FUZZ_CHECK(Crc8(bytes, count) == 0);
    // The byte is taken only when it is the mark; otherwise it stays unread as the header of a
    // later reply.
    if (isOpen() && !m_input.empty() && m_input.peek() == kSendFails) {
        m_input.byte();
        failAtNextSend();
    }
    return MemoryPort::send(bytes, count, mask);
}

uint16_t FakeLink::read(uint8_t *buffer, const ReplyWait &wait) {
    if (isOpen() && !m_input.empty() && m_input.peek() == kPortFailed) {
        m_input.byte();
        failAtNextRead();
    }
    return MemoryPort::read(buffer, wait);
}

std::optional<QByteArray> FakeLink::reply(const QByteArray &request) {
    if (m_input.empty())
        return std::nullopt;
    const uint8_t header = m_input.byte();
    const std::size_t n = header & 0x3F;
    if (header == kSendFails)
        return std::nullopt;
    if (header >= 0xC2)
        return m_input.take(m_input.byte());
    if (header < 0x40)
        return m_input.take(n);
    // A reply to the request's address and command, its checksum spoilt for 0x80..0xBF.
    const QByteArray data = m_input.take(n);
    uint8_t frame[kFrameSize] = {};
    const std::size_t length = BuildReply(frame, uint8_t(request.at(1)), uint8_t(request.at(2)),
                                          reinterpret_cast<const uint8_t *>(data.constData()),
                                          static_cast<std::size_t>(data.size()));
    // XOR with a nonzero value always changes the last byte, so the checksum cannot stay right by
    // chance.
    if (header >= 0x80)
        frame[length - 1] ^= 0x5A;
    return QByteArray(reinterpret_cast<const char *>(frame), qsizetype(length));
}

} // namespace orsa::fuzz
