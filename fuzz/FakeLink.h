#pragma once

// A port whose replies come from a fuzzer's input instead of a line: the sensor link's port access
// calls served in memory, so the worker thread and a real port are never involved.
//
// Each read takes a header byte from the input:
//   0x00..0x3F  n raw bytes follow, returned as they are (n = header & 0x3F; 0 is "no reply")
//   0x40..0x7F  n data bytes follow, returned as a reply the request's own checks accept: prefix,
//               the request's address and command, the data and a correct checksum
//   0x80..0xBF  as 0x40, but with a wrong checksum
//   0xC0        the port failed
//   0xC1        the send fails (the next send, when this header is the next one unread)
//   0xC2..0xFF  the next byte gives n (up to 255), then n raw bytes
// When the input is used up every read is "no reply", so any sequence of operations ends.

#include "FuzzBytes.h"
#include "serial/PortAccess.h"

namespace orsa::fuzz {

class FakeLink : public PortAccess {
public:
    explicit FakeLink(FuzzBytes &input) : m_input(input) {}

    uint8_t open232(const QString &portName, uint32_t speed) override;
    void close232() override { m_open = false; }
    uint8_t rs232conf(uint32_t) override { return m_open ? 0 : 255; }
    uint8_t rs232send(const uint8_t *bytes, uint8_t count, LogMask mask) override;
    uint16_t rs232rd(uint8_t *buffer, const ReplyWait &wait) override;
    int lastReplyLatencyMs() const override { return 0; }
    bool PortOpen() const override { return m_open; }
    bool PortBusy() const override { return false; }
    QString PortName() const override { return m_name; }
    PortFault openFault() const override { return PortFault::None; }
    PortLog &log() override { return m_log; }
    const LinkTiming &timing() const override { return m_timing; }
    void setTiming(const LinkTiming &timing) override { m_timing = timing; }

private:
    uint16_t completedReply(uint8_t *buffer, std::size_t dataLen, bool spoilChecksum);
    uint16_t rawReply(uint8_t *buffer, std::size_t count);

    FuzzBytes &m_input;
    PortLog m_log;
    LinkTiming m_timing;
    QString m_name;
    bool m_open = false;
    uint8_t m_address = 0; // of the last request sent
    uint8_t m_command = 0;
};

} // namespace orsa::fuzz
