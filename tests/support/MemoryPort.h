#pragma once

// A port in memory for command-level tests: no thread, no pseudo-terminal, no sleeps. What the link
// sends is recorded; each read is answered at once, by the next scripted reply or, when none is
// queued, by the responder (silence without one). It can fail like a real port, and it can run a
// piece of code while a read "waits", as an event would run in the middle of a real transaction.

#include "serial/PortAccess.h"

#include <QByteArray>
#include <QList>

#include <deque>
#include <functional>
#include <optional>

class MemoryPort : public orsa::PortAccess {
public:
    // The reply to a request; nothing for silence.
    using Responder = std::function<std::optional<QByteArray>(const QByteArray &request)>;

    // The next request that is read is answered with these bytes (possibly several frames or a
    // part of one, as a line delivers them).
    void answerNext(const QByteArray &bytes) { m_replies.push_back(bytes); }
    // The next request gets no reply at all.
    void silenceNext() { m_replies.push_back(std::nullopt); }
    void setResponder(Responder responder) { m_responder = std::move(responder); }
    // How long a reply to the request took to begin, as the port reports it (0 unless told).
    using Latency = std::function<int(const QByteArray &request)>;
    void setLatency(Latency latency) { m_latency = std::move(latency); }
    // The port fails at the next send or at the next read: it is closed from then on.
    void failAtNextSend() { m_failSend = true; }
    void failAtNextRead() { m_failRead = true; }
    // Runs once during the next read, before its reply is taken.
    void duringNextRead(std::function<void()> action) { m_duringRead = std::move(action); }

    // Everything sent, every request one by one, the log masks they came with, the speeds set.
    QByteArray sent() const;
    const QList<QByteArray> &requests() const { return m_requests; }
    const QList<orsa::LogMask> &masks() const { return m_masks; }
    const QList<uint32_t> &speeds() const { return m_speeds; }
    uint32_t speed() const { return m_speed; }
    void clearRecord();
    // Back to a closed port without script or record.
    void reset();

    uint8_t open(const QString &portName, uint32_t speed) override;
    void close() override { m_open = false; }
    uint8_t setSpeed(uint32_t speed) override;
    uint8_t send(const uint8_t *bytes, uint8_t count, orsa::LogMask mask) override;
    uint16_t read(uint8_t *buffer, const orsa::ReplyWait &wait) override;
    int lastReplyLatencyMs() const override { return m_lastLatencyMs; }
    bool isOpen() const override { return m_open; }
    bool isBusy() const override { return m_busy; }
    QString name() const override { return m_name; }
    orsa::PortFault openFault() const override { return orsa::PortFault::None; }
    orsa::PortLog &log() override { return m_log; }
    const orsa::LinkTiming &timing() const override { return m_timing; }
    void setTiming(const orsa::LinkTiming &timing) override { m_timing = timing; }

    // The wait the last read was given, and the link's timing then.
    orsa::ReplyWait lastWait() const { return m_lastWait; }
    const QList<orsa::LinkTiming> &readTimings() const { return m_readTimings; }

private:
    orsa::PortLog m_log;
    // A port in memory answers at once: nothing on it needs time to settle.
    static constexpr orsa::LinkTiming kTiming{.bootSettleMs = 0};
    orsa::LinkTiming m_timing = kTiming;
    std::deque<std::optional<QByteArray>> m_replies;
    Responder m_responder;
    Latency m_latency;
    int m_lastLatencyMs = -1;
    std::function<void()> m_duringRead;
    QList<QByteArray> m_requests;
    QList<orsa::LogMask> m_masks;
    QList<uint32_t> m_speeds;
    QList<orsa::LinkTiming> m_readTimings;
    QString m_name;
    uint32_t m_speed = 0;
    orsa::ReplyWait m_lastWait;
    bool m_open = false;
    bool m_busy = false;
    bool m_failSend = false;
    bool m_failRead = false;
};
