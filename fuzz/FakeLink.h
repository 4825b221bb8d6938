#pragma once

// A port whose replies come from a fuzzer's input instead of a line: the port in memory of the
// command tests (closed, failed and busy as every port is, see the port contract test), its replies
// taken from the input, so the worker thread and a real port are never involved.
//
// Each read takes a header byte from the input:
//   0x00..0x3F  n raw bytes follow, returned as they are (n = header & 0x3F; 0 is "no reply")
//   0x40..0x7F  n data bytes follow, returned as a reply the request's own checks accept: prefix,
//               the request's address and command, the data and a correct checksum
//   0x80..0xBF  as 0x40, but with a wrong checksum
//   0xC0        the port failed (it is closed from then on, as a real port that fails)
//   0xC1        the send fails (the next send, when this header is the next one unread)
//   0xC2..0xFF  the next byte gives n (up to 255), then n raw bytes
// When the input is used up every read is "no reply", so any sequence of operations ends.

#include "FuzzBytes.h"
#include "tests/support/MemoryPort.h"

namespace orsa::fuzz {

class FakeLink : public MemoryPort {
public:
    explicit FakeLink(FuzzBytes &input);

    uint8_t send(const uint8_t *bytes, uint8_t count, LogMask mask) override;
    uint16_t read(uint8_t *buffer, const ReplyWait &wait) override;

private:
    std::optional<QByteArray> reply(const QByteArray &request);

    FuzzBytes &m_input;
};

} // namespace orsa::fuzz
