#include "ReplyRead.h"

#include "codec/Crc8.h"

#include <algorithm>

namespace orsa {

namespace {

// The fast exchange may end the reply now: exactly the expected length waits, with its checksum.
bool fastEnd(ReplyLine &line, const LinkTiming &timing, const ReplyWait &wait, qint64 waiting) {
    return timing.fastReply && wait.expectedLength > 0 && waiting == wait.expectedLength &&
           ReplyComplete(line.peek(waiting), wait.expectedLength);
}

// A quiet step may return early once the expected length is there (fast exchange only); past it,
// only silence ends the reply.
qint64 earlyStopAt(const LinkTiming &timing, const ReplyWait &wait, qint64 waiting) {
    if (!timing.fastReply || wait.expectedLength == 0 || waiting >= wait.expectedLength)
        return -1;
    return wait.expectedLength;
}

// Lets time pass until more than `have` bytes wait or the first-byte time-out is over.
bool awaitMoreThan(ReplyLine &line, const LinkTiming &timing, uint16_t timeoutMs, qint64 have) {
    bool lineOk = true;
    const int steps = timing.firstByteSteps(timeoutMs);
    for (int step = 0; step < steps && line.waiting() <= have && lineOk; ++step)
        lineOk = line.pass(timing.firstByteStepMs, have + 1);
    return lineOk;
}

// What waits so far is the start of a copy of the request (or the whole copy and more).
bool copyOfRequestSoFar(ReplyLine &line, const QByteArray &request) {
    const qint64 compared = std::min<qint64>(line.waiting(), request.size());
    return compared > 0 && line.peek(compared) == request.left(compared);
}

// The echo arrives as the request leaves, at the line's speed: between its pieces the line is never
// quiet for a quiet time. Returns false when the line failed; echoed tells whether the whole copy
// waits at the start, quiet whether the line fell silent before (which ends the read).
bool awaitEcho(ReplyLine &line, const LinkTiming &timing, const QByteArray &request, bool &echoed,
               bool &quiet) {
    bool lineOk = true;
    qint64 waiting = line.waiting();
    while (lineOk && waiting < request.size() && copyOfRequestSoFar(line, request)) {
        lineOk = line.pass(timing.quietMs, request.size());
        if (line.waiting() <= waiting) {
            quiet = true;
            break;
        }
        waiting = line.waiting();
    }
    echoed = lineOk && copyOfRequestSoFar(line, request) && line.waiting() >= request.size();
    return lineOk;
}

} // namespace

void ReplyLine::noteEcho() {
    if (m_echoes)
        return;
    m_echoes = true;
    echoFound();
}

bool ReplyComplete(const QByteArray &bytes, uint8_t expectedLength) {
    if (expectedLength < 2 || bytes.size() != expectedLength)
        return false;
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
    return Crc8(data, expectedLength - 1) == data[expectedLength - 1];
}

bool AwaitReply(ReplyLine &line, const LinkTiming &timing, const ReplyWait &wait) {
    bool lineOk = awaitMoreThan(line, timing, wait.timeoutMs, 0);
    if (!lineOk || line.waiting() == 0)
        return lineOk;
    const QByteArray &request = wait.request;
    if (!request.isEmpty() && copyOfRequestSoFar(line, request)) {
        bool echoed = false;
        bool quiet = false;
        lineOk = awaitEcho(line, timing, request, echoed, quiet);
        if (!lineOk || quiet)
            return lineOk;
        if (echoed) {
            line.noteEcho();
            // The sensor has only now heard the whole request: its reply gets the whole time-out.
            lineOk = awaitMoreThan(line, timing, wait.timeoutMs, request.size());
            if (!lineOk || line.waiting() == request.size())
                return lineOk;
            line.discard(request.size());
        }
    }
    line.firstByteArrived();
    qint64 waiting = line.waiting();
    for (int step = 0; step < timing.quietStepsMax && lineOk; ++step) {
        if (fastEnd(line, timing, wait, waiting))
            break;
        lineOk = line.pass(timing.quietMs, earlyStopAt(timing, wait, waiting));
        if (line.waiting() <= waiting)
            break;
        waiting = line.waiting();
    }
    return lineOk;
}

} // namespace orsa
