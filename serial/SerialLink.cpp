/*
 * Makes blocking port calls out of requests to a worker thread. A call takes a new request id,
 * sets the state the worker is expected to leave, hands over the request, and then alternates
 * short waits with event processing until a notice changes that state or the steps run out.
 * Notices bring state, received bytes and faults back through the channel. Event handlers of the
 * program can therefore run while a call waits. The worker object stays in place after a close and
 * is joined at the next open or at destruction.
 */
#include "SerialLink.h"

#include "QuitSignals.h"
#include "TVCOMThread.h"
#include "WorkerChannel.h"

#include <QCoreApplication>
#include <QThread>

namespace orsa {

namespace {

void processMessages() {
    QCoreApplication::processEvents();
}

// Once the program is asked to end, nothing new is started on a port: whatever uses one fails at
// its next call and unwinds to where the port is closed. Closing itself still works.
bool quitting() {
    return QuitSignal() != 0;
}

} // namespace

SerialLink::SerialLink(QObject *parent) : QObject(parent) {}

SerialLink::~SerialLink() {
    if (isOpen())
        close();
    retireWorker();
}

bool SerialLink::isOpen() const {
    return m_channel && m_channel->portOpen;
}

quint64 SerialLink::beginWaiting() {
    // The new id makes a late notice of an earlier, timed-out request fail the match, and the
    // empty result keeps old bytes out of this one.
    m_waiting = Waiting{++m_lastRequestId, {}};
    return m_waiting.requestId;
}

// A step ends early when the worker posts a notification, so the worker never waits a whole step
// for this thread.
template <typename Predicate> void SerialLink::waitWhile(int stepMs, Predicate keepWaiting) {
    // Held here because a handler run by processMessages may reopen the link and replace
    // m_channel.
    const std::shared_ptr<WorkerChannel> channel = m_channel;
    // When the steps run out, the state stays as the caller set it, which is not PsIdle, so a
    // time-out is reported as a failure.
    for (int step = 0; step < m_timing.callSteps; ++step) {
        channel->waitStep(static_cast<unsigned long>(stepMs));
        processMessages();
        if (!keepWaiting())
            break;
    }
}

void SerialLink::deliverWorkerNotice(const WorkerNotice &notice) {
    if (notice.kind == WorkerNotice::Transmit) {
        m_log.indicateTx();
        return;
    }
    if (notice.kind == WorkerNotice::Receive) {
        m_log.indicateRx();
        return;
    }
    // Id 0 belongs to no call: retireWorker ends the worker with it, and such a notice must not
    // match while nobody waits.
    const bool awaited = m_waiting.requestId != 0 && notice.requestId == m_waiting.requestId;
    // A failed worker can serve nobody any more, so its failure reaches whoever waits.
    if (awaited || notice.state == PsFailed) {
        m_portState = notice.state;
        if (awaited && notice.final) {
            m_waiting.received = notice.received;
            m_waiting.replyLatencyMs = notice.replyLatencyMs;
        }
        if (notice.fault != PortFault::None)
            m_openFault = notice.fault;
    }
    if (!notice.logText.isEmpty())
        m_log.appendTimed(notice.logText);
}

void SerialLink::retireWorker() {
    if (!m_worker)
        return;
    // Terminate first, then detach, then wait: a worker still blocked on a notice to this thread
    // could not be joined by it.
    m_worker->postTerminate(0);
    m_channel->detach();
    // Every wait of the worker is bounded and its notifications no longer block, so it ends soon.
    m_worker->wait();
    m_worker.reset();
}

uint8_t SerialLink::open(const QString &portName, uint32_t speed) {
    if (isOpen())
        return 0;
    if (quitting()) {
        m_openFault = PortFault::Other;
        return 255;
    }
    // After a close or a failed open the former worker is still there.
    retireWorker();
    m_portName = portName;
    m_openFault = PortFault::None;
    // State and id are in place before the worker starts, so its first notice is matched and not
    // overwritten.
    m_portState = PsStarting;
    const quint64 id = beginWaiting();
    m_channel = std::make_shared<WorkerChannel>(
        this, [this](const WorkerNotice &notice) { deliverWorkerNotice(notice); });
    m_worker = std::make_unique<TVCOMThread>(m_channel, portName, speed, m_timing, id);
    processMessages();
    m_worker->start();
    processMessages();
    waitWhile(m_timing.openCloseStepMs, [this] { return m_portState != PsIdle && m_portState != PsFailed; });
    endWaiting();
    if (m_portState == PsIdle)
        return 0;
    if (m_openFault == PortFault::None)
        m_openFault = PortFault::Other; // the worker did not finish starting in time
    return 255;
}

void SerialLink::close() {
    if (!isOpen()) {
        m_log.appendPlain(QStringLiteral("Ошибка close232(). Поток не существует."));
        return;
    }
    const quint64 id = beginWaiting();
    m_portState = PsStarting;
    m_worker->postTerminate(id);
    processMessages();
    waitWhile(m_timing.openCloseStepMs, [this] { return m_portState == PsStarting; });
    // These steps are taken even after a prompt answer and let late notices through: with a step
    // of 20 ms they add at least 100 ms.
    for (int i = 0; i < 5; ++i) {
        QThread::msleep(static_cast<unsigned long>(m_timing.openCloseStepMs));
        processMessages();
    }
    endWaiting();
    // Cleared here too, so the link counts as closed even when the worker did not answer in time.
    m_channel->portOpen = false;
    processMessages();
}

uint8_t SerialLink::setSpeed(uint32_t speed) {
    if (!isOpen()) {
        m_log.appendPlain(QStringLiteral("rs232conf: ошибка, порт не открыт."));
        return 255;
    }
    if (quitting())
        return 255;
    m_portBusy = true;
    const quint64 id = beginWaiting();
    m_portState = PsReceiving;
    processMessages();
    m_worker->postConfigure(id, m_timing, speed);
    processMessages();
    waitWhile(m_timing.transferStepMs, [this] { return m_portState == PsReceiving; });
    endWaiting();
    m_portBusy = false;
    return m_portState == PsIdle ? 0 : 255;
}

uint8_t SerialLink::send(const uint8_t *bytes, uint8_t count, LogMask mask) {
    if (!isOpen()) {
        m_log.appendPlain(QStringLiteral("rs232send: ошибка, порт не открыт."));
        return 255;
    }
    if (quitting())
        return 255;
    m_portBusy = true;
    const quint64 id = beginWaiting();
    m_portState = PsSending;
    processMessages();
    // QByteArray copies the bytes, so the worker does not depend on the caller's buffer if this
    // call gives up first.
    m_worker->postSend(id, m_timing, QByteArray(reinterpret_cast<const char *>(bytes), count), mask);
    processMessages();
    waitWhile(m_timing.transferStepMs, [this] { return m_portState == PsSending; });
    endWaiting();
    m_portBusy = false;
    return m_portState == PsIdle ? 0 : 255;
}

uint16_t SerialLink::read(uint8_t *buffer, const ReplyWait &wait) {
    if (!isOpen()) {
        m_log.appendPlain(QStringLiteral("rs232rd: ошибка, порт не открыт."));
        return 0xFFFF;
    }
    if (quitting())
        return 0xFFFF;
    m_portBusy = true;
    const quint64 id = beginWaiting();
    m_portState = PsReceiving;
    processMessages();
    m_worker->postReceive(id, m_timing, wait);
    processMessages();
    waitWhile(m_timing.transferStepMs, [this] { return m_portState == PsReceiving; });
    processMessages();
    const QByteArray received = m_waiting.received;
    m_lastReplyLatencyMs = received.isEmpty() ? -1 : m_waiting.replyLatencyMs;
    endWaiting();
    m_portBusy = false;
    // PsIdle with no bytes means no reply and returns 0; a state still at PsReceiving after a
    // time-out returns 0xFFFF.
    if (m_portState != PsIdle)
        return 0xFFFF;
    std::copy(received.cbegin(), received.cend(), buffer);
    return static_cast<uint16_t>(received.size());
}

} // namespace orsa
