/*
 * Turns the worker's notices into plain blocking calls with return codes. Each call takes a new
 * request id, sets PortState to a busy value, hands over the request, then sleeps and processes
 * events until a notice changes PortState or the steps run out. The calls belong on the GUI
 * thread, where DeliverWorkerNotice() runs. The state is shared by the whole program, which allows
 * one port at a time, and open232() has to succeed before the other calls can work.
 */
#include "URS232.h"

#include "GuiHandOff.h"
#include "SerialLinkState.h"
#include "TVCOMThread.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace orsa {

std::atomic<bool> PortOpen{false};
bool PortBusy = false;
uint8_t PortState = PsIdle;

namespace {

// Steps times step length bounds the sleep of one call: 500 x 10 ms is 5 s for opening and
// closing, 500 x 2 ms is 1 s for a transfer.
constexpr int kWaitSteps = 500;
constexpr unsigned long kOpenCloseStepMs = 10;
constexpr unsigned long kTransferStepMs = 2;

QPointer<TVCOMThread> ComThread;
quint64 lastRequestId = 0;

// The request a blocking call is waiting for, and what the worker delivered for it.
struct Waiting {
    // 0 means that nobody waits; beginWaiting() hands out ids from 1.
    quint64 requestId = 0;
    QByteArray received;
};
Waiting waiting;

quint64 beginWaiting() {
    waiting = Waiting{++lastRequestId, {}};
    return waiting.requestId;
}

// Sleep, process GUI messages, test: at most 500 times. A step ends early when the worker posts a
// notification, so the worker never waits a whole step for the GUI thread.
template <typename Predicate> void waitWhile(unsigned long stepMs, Predicate keepWaiting) {
    for (int step = 0; step < kWaitSteps; ++step) {
        WaitStep(stepMs);
        QCoreApplication::processEvents();
        if (!keepWaiting())
            break;
    }
}

void processMessages() {
    QCoreApplication::processEvents();
}

} // namespace

void DeliverWorkerNotice(const WorkerNotice &notice) {
    // If request 7 was given up and 8 has begun, a late notice for 7 is still logged but leaves
    // PortState and the received bytes alone, unless it reports a failure, which does change
    // PortState.
    const bool awaited = waiting.requestId != 0 && notice.requestId == waiting.requestId;
    // A failed worker can serve nobody any more, so its failure reaches whoever waits.
    if (awaited || notice.state == PsFailed) {
        PortState = notice.state;
        if (awaited && notice.final)
            waiting.received = notice.received;
    }
    if (!notice.logText.isEmpty())
        PortLog::instance().appendTimed(notice.logText);
}

uint8_t open232(const QString &portName, uint32_t speed) {
    if (PortOpen)
        return 0;
    PortLog::instance(); // created on this thread before the worker needs it
    // Set before the wait, because an idle state left from before would end it at once and count
    // as success.
    PortState = PsStarting;
    const quint64 id = beginWaiting();
    ComThread = new TVCOMThread(portName, speed, id);
    processMessages();
    ComThread->start();
    processMessages();
    waitWhile(kOpenCloseStepMs, [] { return PortState != PsIdle && PortState != PsFailed; });
    waiting.requestId = 0;
    return PortState == PsIdle ? 0 : 255;
}

void close232() {
    if (!PortOpen || !ComThread) {
        PortLog::instance().appendPlain(QStringLiteral("Ошибка close232(). Поток не существует."));
        return;
    }
    const quint64 id = beginWaiting();
    PortState = PsStarting;
    ComThread->postTerminate(id);
    processMessages();
    waitWhile(kOpenCloseStepMs, [] { return PortState == PsStarting; });
    // Five further steps of 10 ms let events that are still queued run before the port is marked
    // closed.
    for (int i = 0; i < 5; ++i) {
        QThread::msleep(kOpenCloseStepMs);
        processMessages();
    }
    waiting.requestId = 0;
    PortOpen = false;
    processMessages();
}

uint8_t rs232conf(uint32_t speed) {
    if (!PortOpen || !ComThread) {
        PortLog::instance().appendPlain(QStringLiteral("rs232conf: ошибка, порт не открыт."));
        return 255;
    }
    PortBusy = true;
    const quint64 id = beginWaiting();
    PortState = PsReceiving;
    processMessages();
    if (ComThread)
        ComThread->postConfigure(id, speed);
    processMessages();
    waitWhile(kTransferStepMs, [] { return PortState == PsReceiving; });
    waiting.requestId = 0;
    PortBusy = false;
    // A wait that ran out leaves PortState at PsReceiving, so it gives 255 just as a failure does.
    return PortState == PsIdle ? 0 : 255;
}

uint8_t rs232send(const uint8_t *bytes, uint8_t count, LogMask mask) {
    if (!PortOpen || !ComThread) {
        PortLog::instance().appendPlain(QStringLiteral("rs232send: ошибка, порт не открыт."));
        return 255;
    }
    PortBusy = true;
    const quint64 id = beginWaiting();
    PortState = PsSending;
    processMessages();
    // Tested again because the worker object may have gone while events were processed; the
    // QPointer is then null.
    if (ComThread)
        ComThread->postSend(id, bytes, count, mask.offset, mask.length);
    processMessages();
    waitWhile(kTransferStepMs, [] { return PortState == PsSending; });
    waiting.requestId = 0;
    PortBusy = false;
    return PortState == PsIdle ? 0 : 255;
}

// 0xFFFF reports a failure, 0 that no reply came. The buffer needs room for 255 bytes, the most
// the worker reads at once, and is left untouched on failure.
uint16_t rs232rd(uint8_t *buffer, uint16_t firstByteTimeoutMs) {
    if (!PortOpen || !ComThread) {
        PortLog::instance().appendPlain(QStringLiteral("rs232rd: ошибка, порт не открыт."));
        return 0xFFFF;
    }
    PortBusy = true;
    const quint64 id = beginWaiting();
    PortState = PsReceiving;
    processMessages();
    if (ComThread)
        ComThread->postReceive(id, firstByteTimeoutMs);
    processMessages();
    waitWhile(kTransferStepMs, [] { return PortState == PsReceiving; });
    processMessages();
    const QByteArray received = waiting.received;
    waiting.requestId = 0;
    PortBusy = false;
    if (PortState != PsIdle)
        return 0xFFFF;
    std::copy(received.cbegin(), received.cend(), buffer);
    return static_cast<uint16_t>(received.size());
}

} // namespace orsa
