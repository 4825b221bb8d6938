/*
 * Runs one serial port on a thread of its own: opens and configures it, then serves posted
 * requests one at a time until told to end or until the port fails. A request travels through a
 * single slot guarded by a mutex; the worker takes it, works on the device and hands the result
 * back as a notice through the channel. Each notice blocks the worker until the link's thread has
 * run it or has let go of the channel. A completed request ends with a notice marked final, tagged
 * with its id. A failed port is closed and ends the thread.
 */
#include "TVCOMThread.h"

#include "PortState.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>

namespace orsa {

namespace {

// Limit for one receive: with 300 bytes waiting, 255 are read and 45 stay in the port's input.
constexpr int kMaxReplyBytes = 255;

// Every byte as two upper-case hexadecimal digits and a blank; masked bytes as "** ".
QString hexBytes(const QByteArray &bytes, LogMask mask = {}) {
    QString text;
    text.reserve(bytes.size() * 3);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // The mask ends before offset + length: offset 2 with length 3 hides bytes 2, 3 and 4. The
        // unsigned cast below keeps a byte such as 0xF0 from being formatted as a negative number.
        if (i >= mask.offset && i < mask.offset + mask.length)
            text += QStringLiteral("** ");
        else
            text +=
                QStringLiteral("%1 ").arg(static_cast<uint8_t>(bytes[i]), 2, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

} // namespace

// Start-up has no posted request, so the id given here tags its notices until the first request is
// served.
TVCOMThread::TVCOMThread(std::shared_ptr<WorkerChannel> channel, const QString &portName, uint32_t speed,
                         const LinkTiming &timing, quint64 startRequestId)
    : m_channel(std::move(channel)), m_timing(timing), PortName(portName), Speed(speed),
      m_activeRequest(startRequestId) {}

// There is one slot, not a queue: a request posted before the worker has taken the previous one
// replaces it. The flag set under the lock keeps a wake-up from being lost while the worker is
// busy.
void TVCOMThread::post(Request request) {
    {
        std::lock_guard lock(m_mutex);
        m_pending = std::move(request);
        Wakeup = true;
    }
    m_wakeupEvent.notify_one();
}

void TVCOMThread::postSend(quint64 requestId, const LinkTiming &timing, const QByteArray &bytes,
                           LogMask mask) {
    post({RequestKind::Send, requestId, timing, bytes, mask, {}, 0});
}

void TVCOMThread::postReceive(quint64 requestId, const LinkTiming &timing, const ReplyWait &wait) {
    post({RequestKind::Receive, requestId, timing, {}, {}, wait, 0});
}

void TVCOMThread::postConfigure(quint64 requestId, const LinkTiming &timing, uint32_t speed) {
    post({RequestKind::Configure, requestId, timing, {}, {}, {}, speed});
}

void TVCOMThread::postTerminate(quint64 requestId) {
    post({RequestKind::Terminate, requestId, m_timing, {}, {}, {}, 0});
}

// Returns the posted request, or one of kind None when idleWakeupMs passes without any; run() then
// goes round again.
TVCOMThread::Request TVCOMThread::takeRequest() {
    std::unique_lock lock(m_mutex);
    m_wakeupEvent.wait_for(lock, std::chrono::milliseconds(m_timing.idleWakeupMs), [this] { return Wakeup; });
    Wakeup = false;
    Request request = std::move(m_pending);
    // Moving out does not reset the kind, so without this the next idle wake-up would serve the
    // same request again.
    m_pending = Request{};
    // An empty request carries only default timing, which must not replace the timing in use. The
    // round trip is added to the request's own timing, so it does not pile up from request to
    // request.
    if (request.kind != RequestKind::None)
        m_timing = portTiming(request.timing);
    return request;
}

void TVCOMThread::run() {
    if (!startUp())
        return;
    for (;;) {
        const Request request = takeRequest();
        bool alive = true;
        switch (request.kind) {
        case RequestKind::Terminate:
            m_activeRequest = request.id;
            shutDown();
            return;
        case RequestKind::Send:
            alive = serveSend(request);
            break;
        case RequestKind::Receive:
            alive = serveReceive(request);
            break;
        case RequestKind::Configure:
            alive = serveConfigure(request);
            break;
        case RequestKind::None:
            break;
        }
        // A handler that returns false has already closed the port, so the loop must not reach the
        // device again.
        if (!alive)
            return;
        State = PsIdle;
    }
}

// Only the last notice is final, on success as on failure; the progress lines before it do not
// complete the opening request.
bool TVCOMThread::startUp() {
    State = PsStarting;
    LogText = QStringLiteral("Инициализация порта ввода\\вывода ") + PortName + QStringLiteral("...");
    ShowLog();
    try {
        Port = MakeLineDevice(PortName);
        if (!Port->open()) {
            // The fault is read as an argument, before fail() destroys the device it comes from.
            fail(QStringLiteral("1 Ошибка инициализация порта ввода/вывода ") + PortName, Port->openFault());
            return false;
        }
    } catch (...) {
        fail(QStringLiteral("2 Ошибка инициализация порта ввода/вывода ") + PortName, PortFault::Other);
        return false;
    }
    LogText = QStringLiteral("Инициализация ") + PortName + QStringLiteral(" - успех!");
    ShowLog();
    LogText = QStringLiteral("Подключение к ") + PortName + QStringLiteral(" на ") + QString::number(Speed) +
              QStringLiteral("...");
    ShowLog();
    bool configured = false;
    try {
        // Whatever waits in the input now was meant for an earlier session: a late reply read as the
        // first reply of this one would put every later reply one transaction behind.
        configured = configurePort(Speed) && Port->clearInput();
    } catch (...) {
    }
    if (!configured) {
        fail(QStringLiteral("Ошибка подключения к ") + PortName, Port ? Port->openFault() : PortFault::Other);
        return false;
    }
    m_timing = portTiming(m_timing);
    logDeviceNotes();
    LogText = QStringLiteral("Подключение к ") + PortName + QStringLiteral(" - успех!");
    // Set before the final notice, so the flag is already true when that notice runs.
    m_channel->portOpen = true;
    State = PsIdle;
    ShowLog(true);
    return true;
}

bool TVCOMThread::serveSend(const Request &request) {
    m_activeRequest = request.id;
    ShowTx();
    State = PsSending;
    LogText = QStringLiteral("Send(") + QString::number(request.tx.size()) + QStringLiteral("): ") +
              hexBytes(request.tx, request.mask);
    ShowLog();
    bool written = false;
    try {
        written = Port->write(request.tx);
        // The clock starts once the write has returned, so the pause that follows counts towards
        // the reply's latency.
        m_sinceSent.start();
        QThread::msleep(static_cast<unsigned long>(m_timing.writePauseMs(int(request.tx.size()))));
    } catch (...) {
        written = false;
    }
    if (!written) {
        fail(QStringLiteral("При отправке произошла ошибка!"));
        return false;
    }
    State = PsIdle;
    LogText.clear();
    ShowLog(true);
    return true;
}

qint64 TVCOMThread::waiting() {
    return Port->bytesAvailable();
}

QByteArray TVCOMThread::peek(qint64 count) {
    return Port->peek(count);
}

void TVCOMThread::discard(qint64 count) {
    Port->read(count);
}

// ShowLog() sends whatever LogText holds, so the receive's own text is put aside and restored
// around this extra line.
void TVCOMThread::echoFound() {
    const QString text = LogText;
    LogText = QCoreApplication::translate("TVCOMThread", "эхо запроса на линии");
    ShowLog();
    LogText = text;
}

// Silence is a normal outcome: it still ends with a final notice and the thread lives on. A port
// error or an exception ends the thread.
bool TVCOMThread::serveReceive(const Request &request) {
    m_activeRequest = request.id;
    State = PsReceiving;
    LogText.clear();
    m_replyLatencyMs = -1;
    QByteArray received;
    try {
        if (!AwaitReply(*this, m_timing, request.wait)) {
            // A read error other than a time-out: the port is gone. No line, no state change.
            StopPort();
            return false;
        }
        if (Port->bytesAvailable() > 0)
            received = Port->read(std::min<qint64>(Port->bytesAvailable(), kMaxReplyBytes));
        // Comes before the final notice, after silence too, so the outcome is never handed over
        // sooner than this pause allows.
        QThread::msleep(static_cast<unsigned long>(m_timing.turnaroundMs));
        State = PsIdle;
        if (!received.isEmpty()) {
            LogText = QStringLiteral("Recv(") + QString::number(received.size()) + QStringLiteral("): ") +
                      hexBytes(received);
            ShowLog(true, received);
            ShowRx();
        } else {
            LogText = QStringLiteral("Ответа не дождались");
            ShowLog(true);
        }
    } catch (...) {
        fail(QStringLiteral("При получении данных произошла ошибка!"));
        return false;
    }
    return true;
}

// Changes the speed of the open port without the input clearing that start-up does. A refusal
// closes the port and ends the thread.
bool TVCOMThread::serveConfigure(const Request &request) {
    m_activeRequest = request.id;
    State = PsReceiving;
    Speed = request.speed;
    LogText = QStringLiteral("Conf: speed ") + QString::number(Speed);
    ShowLog();
    bool configured = false;
    try {
        configured = configurePort(Speed);
    } catch (...) {
    }
    if (!configured) {
        fail(QStringLiteral("ser.config error!"));
        return false;
    }
    logDeviceNotes();
    State = PsIdle;
    LogText.clear();
    ShowLog(true);
    return true;
}

void TVCOMThread::shutDown() {
    Port.reset();
    State = PsIdle;
    LogText = QStringLiteral("Поток завершен");
    m_channel->portOpen = false;
    ShowLog(true);
}

bool TVCOMThread::configurePort(uint32_t speed) {
    return Port->configure(speed);
}

LinkTiming TVCOMThread::portTiming(const LinkTiming &timing) const {
    return Port ? timing.overRoundTrip(Port->roundTripMs()) : timing;
}

// What the device has to say beyond success, each as a line of its own.
void TVCOMThread::logDeviceNotes() {
    const QString kept = LogText;
    for (const QString &note : Port->takeNotes()) {
        LogText = note;
        ShowLog();
    }
    LogText = kept;
}

// A reply already waiting when the read began gets the time up to then: more than it took, never less.
void TVCOMThread::firstByteArrived() {
    // Until something has been sent by this worker the clock is not running, and the latency is
    // given as 0.
    m_replyLatencyMs = m_sinceSent.isValid() ? int(m_sinceSent.elapsed()) : 0;
}

bool TVCOMThread::pumpFor(int ms, qint64 enough) {
    return Port->pump(ms, enough);
}

// The port is closed before the failure is told, so that whoever the notice releases already finds
// the link closed.
void TVCOMThread::fail(const QString &text, PortFault fault) {
    State = PsFailed;
    LogText = text;
    StopPort();
    ShowLog(true, {}, fault);
}

void TVCOMThread::StopPort() {
    Port.reset();
    m_channel->portOpen = false;
}

// A latency goes out only together with received bytes; otherwise the notice says -1, so an
// earlier reply's value cannot be taken for this one's.
void TVCOMThread::ShowLog(bool final, const QByteArray &received, PortFault fault) {
    WorkerNotice notice;
    notice.requestId = m_activeRequest;
    notice.state = State;
    notice.logText = LogText;
    notice.final = final;
    notice.received = received;
    notice.replyLatencyMs = received.isEmpty() ? -1 : m_replyLatencyMs;
    notice.fault = fault;
    m_channel->deliver(notice);
}

void TVCOMThread::ShowTx() {
    WorkerNotice notice;
    notice.kind = WorkerNotice::Transmit;
    m_channel->deliver(notice);
}

void TVCOMThread::ShowRx() {
    WorkerNotice notice;
    notice.kind = WorkerNotice::Receive;
    m_channel->deliver(notice);
}

} // namespace orsa
