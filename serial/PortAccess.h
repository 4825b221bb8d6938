#pragma once

// The port access calls through which a link's transactions reach the line. The serial link serves
// them with its worker thread on a real port; tests and fuzzers put an in-memory port behind the same
// calls. Results follow the protocol's conventions: 0 done or 255 failed, and for a read the number
// of bytes received (0 = no reply) or 0xFFFF.

#include "PortFault.h"
#include "PortLog.h"
#include "codec/LinkTiming.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace orsa {

// Bytes of a send that the port log shows as "**" instead of their value (secrets such as passwords).
struct LogMask {
    uint8_t offset = 0;
    uint8_t length = 0;
};

// What a read waits for: the first-byte time-out, and the length of the reply the request expects
// (0 when unknown). The protocol's timing ends a reply by silence only; the length is there for a
// timing that may end it as soon as the reply is complete. The request itself is there because a
// line may hand it back ahead of the reply (ReplyRead.h).
struct ReplyWait {
    uint16_t timeoutMs = 0;
    uint8_t expectedLength = 0;
    QByteArray request;
};

class PortAccess {
public:
    virtual ~PortAccess() = default;

    // 0 opened (or already open), 255 failed.
    virtual uint8_t open(const QString &portName, uint32_t speed) = 0;
    virtual void close() = 0;
    // Changes the speed of the open port: 0 done, 255 failed or port not open.
    virtual uint8_t setSpeed(uint32_t speed) = 0;
    // Writes count (1..255) bytes: 0 sent, 255 failed or port not open.
    virtual uint8_t send(const uint8_t *bytes, uint8_t count, LogMask mask) = 0;
    // Reads one reply into buffer (at least 255 bytes): number of bytes (0 = no reply), 0xFFFF failed
    // or port not open.
    virtual uint16_t read(uint8_t *buffer, const ReplyWait &wait) = 0;
    // How long the reply of the last read took to begin, in milliseconds from the end of the request
    // before it; -1 when no byte came.
    virtual int lastReplyLatencyMs() const = 0;

    // True from the moment the port is open until it is closed or fails.
    virtual bool isOpen() const = 0;
    // True while setSpeed, send or read waits.
    virtual bool isBusy() const = 0;
    // The port asked for by the last open, and why that failed (None after a success).
    virtual QString name() const = 0;
    virtual PortFault openFault() const = 0;

    virtual PortLog &log() = 0;
    virtual const LinkTiming &timing() const = 0;
    // Takes effect at the next request.
    virtual void setTiming(const LinkTiming &timing) = 0;
};

} // namespace orsa
