#pragma once

// How a read waits for one reply: for its first byte, then for its end. The protocol's rule ends a
// reply by silence (no new byte for the quiet time). The fast exchange ends it as soon as exactly the
// expected length has arrived and its last byte is the checksum of the others; a reply that is longer,
// shorter or spoilt still ends by silence, so a collision or a late byte is read whole as before.
//
// Some two-wire RS-485 adapters hand every byte the PC sends back to it, ahead of the sensor's reply.
// A read that finds an exact copy of its request at the start drops it and waits for the reply
// after it, the fast exchange counting the reply's length from there. A reply begins with another
// prefix than a request, so a line without echo costs nothing: its first byte already differs. A
// copy with nothing after it is left as what was read: the caller sees its own request come back.
//
// The rule is apart from the port so that it runs unchanged against a scripted line in the tests.

#include "PortAccess.h"
#include "codec/LinkTiming.h"

#include <QByteArray>

namespace orsa {

// The line a read waits on.
class ReplyLine {
public:
    virtual ~ReplyLine() = default;
    // Bytes received and not read yet.
    virtual qint64 waiting() = 0;
    // The first count waiting bytes, left waiting.
    virtual QByteArray peek(qint64 count) = 0;
    // Lets up to ms milliseconds pass while bytes come in; may return early once `enough` bytes wait
    // (never for enough <= 0). False when the line failed (anything but a time-out).
    virtual bool pass(int ms, qint64 enough) = 0;
    // The first byte of the reply is there (told once per read, not for a read without reply).
    virtual void firstByteArrived() {}
    // Takes the first count waiting bytes off the line unread (the request's echo).
    virtual void discard(qint64 count) = 0;

    // A read found its request echoed. The first time on this line, echoFound is told.
    void noteEcho();
    bool echoes() const { return m_echoes; }

protected:
    // The port log says once per session that the line echoes.
    virtual void echoFound() {}

private:
    bool m_echoes = false;
};

// True when bytes are a complete reply of the expected length: the fast exchange may end there.
bool ReplyComplete(const QByteArray &bytes, uint8_t expectedLength);

// Waits on the line until the reply has ended or its first byte has not come in time; the reply is
// what waits then (nothing: no reply). False when the line failed.
bool AwaitReply(ReplyLine &line, const LinkTiming &timing, const ReplyWait &wait);

} // namespace orsa
