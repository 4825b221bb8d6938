#include "ReplyRead.h"

#include "codec/Crc8.h"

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

} // namespace

bool ReplyComplete(const QByteArray &bytes, uint8_t expectedLength) {
    if (expectedLength < 2 || bytes.size() != expectedLength)
        return false;
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
    return Crc8(data, expectedLength - 1) == data[expectedLength - 1];
}

bool AwaitReply(ReplyLine &line, const LinkTiming &timing, const ReplyWait &wait) {
    bool lineOk = true;
    const int firstByteSteps = timing.firstByteSteps(wait.timeoutMs);
    for (int step = 0; step < firstByteSteps && line.waiting() == 0 && lineOk; ++step)
        lineOk = line.pass(timing.firstByteStepMs, 1);
    if (!lineOk || line.waiting() == 0)
        return lineOk;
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
