/*
 * Plays the far end of a serial link on the caller's own thread, from scripted state. A request
 * goes through send into the record, and read then takes a queued reply or asks the responder
 * about the last recorded request. An armed failure fires once and closes the port, so it must be
 * opened again.
 */
#include "MemoryPort.h"

#include <algorithm>

QByteArray MemoryPort::sent() const {
    QByteArray all;
    for (const QByteArray &request : m_requests)
        all += request;
    return all;
}

void MemoryPort::clearRecord() {
    m_requests.clear();
    m_masks.clear();
    m_speeds.clear();
    m_readTimings.clear();
}

void MemoryPort::reset() {
    clearRecord();
    m_replies.clear();
    m_responder = nullptr;
    m_latency = nullptr;
    m_lastLatencyMs = -1;
    m_duringRead = nullptr;
    m_timing = kTiming;
    m_name.clear();
    m_speed = 0;
    m_lastWait = {};
    m_open = false;
    m_busy = false;
    m_failSend = false;
    m_failRead = false;
}

uint8_t MemoryPort::open(const QString &portName, uint32_t speed) {
    if (m_open)
        return 0;
    m_open = true;
    m_name = portName;
    m_speed = speed;
    return 0;
}

uint8_t MemoryPort::setSpeed(uint32_t speed) {
    if (!m_open)
        return 255;
    m_speed = speed;
    m_speeds.append(speed);
    return 0;
}

uint8_t MemoryPort::send(const uint8_t *bytes, uint8_t count, orsa::LogMask mask) {
    if (!m_open)
        return 255;
    // The failing request is not recorded, so sent() and requests() leave it out.
    if (m_failSend) {
        m_failSend = false;
        m_open = false;
        return 255;
    }
    m_requests.append(QByteArray(reinterpret_cast<const char *>(bytes), count));
    m_masks.append(mask);
    return 0;
}

uint16_t MemoryPort::read(uint8_t *buffer, const orsa::ReplyWait &wait) {
    if (!m_open)
        return 0xFFFF;
    m_lastWait = wait;
    m_readTimings.append(m_timing);
    m_lastLatencyMs = -1;
    // The member is cleared before the action runs, so the action may arm another one for the next
    // read. A read failure it arms takes effect in this same read.
    if (m_duringRead) {
        const std::function<void()> action = std::move(m_duringRead);
        m_duringRead = nullptr;
        m_busy = true;
        action();
        m_busy = false;
    }
    if (m_failRead) {
        m_failRead = false;
        m_open = false;
        return 0xFFFF;
    }
    std::optional<QByteArray> reply;
    // A queued silence is used up here and does not fall through to the responder.
    if (!m_replies.empty()) {
        reply = m_replies.front();
        m_replies.pop_front();
    } else if (m_responder && !m_requests.isEmpty()) {
        reply = m_responder(m_requests.last());
    }
    if (!reply || reply->isEmpty())
        return 0;
    m_lastLatencyMs = m_latency && !m_requests.isEmpty() ? m_latency(m_requests.last()) : 0;
    // A reply of 300 bytes is cut to 255; the other 45 are dropped.
    const qsizetype count = std::min<qsizetype>(reply->size(), 255);
    std::copy(reply->cbegin(), reply->cbegin() + count, buffer);
    return static_cast<uint16_t>(count);
}
