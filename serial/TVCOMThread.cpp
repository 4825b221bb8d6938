#include "TVCOMThread.h"

#include "GuiHandOff.h"
#include "PortLog.h"
#include "PortState.h"
#include "SerialLinkState.h"
#include "URS232.h"

#include <QElapsedTimer>
#include <QSerialPort>

#include <algorithm>
#include <chrono>

namespace orsa {

namespace {

constexpr int kIdleWakeupMs = 500;
constexpr int kFirstByteStepMs = 10;
constexpr int kQuietStepMs = 20;
constexpr int kQuietStepsMax = 25;
constexpr int kMaxReplyBytes = 255;
constexpr int kAfterReadPauseMs = 15;

// Every byte as two upper-case hexadecimal digits and a blank; masked bytes as "** ".
QString hexBytes(const QByteArray &bytes, int maskOffset = 0, int maskLength = 0) {
    QString text;
    text.reserve(bytes.size() * 3);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i >= maskOffset && i < maskOffset + maskLength)
            text += QStringLiteral("** ");
        else
            text +=
                QStringLiteral("%1 ").arg(static_cast<uint8_t>(bytes[i]), 2, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

} // namespace

TVCOMThread::TVCOMThread(const QString &portName, uint32_t speed, quint64 startRequestId)
    : PortName(portName), Speed(speed), m_activeRequest(startRequestId) {
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TVCOMThread::post(const Request &request) {
    {
        std::lock_guard lock(m_mutex);
        m_pending = request;
        Wakeup = true;
    }
    m_wakeupEvent.notify_one();
}

void TVCOMThread::postSend(quint64 requestId, const uint8_t *bytes, uint8_t count, uint8_t maskOffset,
                           uint8_t maskLength) {
    Request request;
    request.maskOffset = maskOffset;
    request.maskLength = maskLength;
    request.send = true;
    request.id = requestId;
    request.tx = QByteArray(reinterpret_cast<const char *>(bytes), count);
    post(request);
}

void TVCOMThread::postReceive(quint64 requestId, uint16_t timeoutMs) {
    Request request;
    request.receive = true;
    request.id = requestId;
    request.rxTimeout = timeoutMs;
    post(request);
}

void TVCOMThread::postConfigure(quint64 requestId, uint32_t speed) {
    Request request;
    request.configure = true;
    request.id = requestId;
    request.speed = speed;
    post(request);
}

void TVCOMThread::postTerminate(quint64 requestId) {
    Request request;
    request.terminate = true;
    request.id = requestId;
    post(request);
}

TVCOMThread::Request TVCOMThread::takeRequest() {
    std::unique_lock lock(m_mutex);
    m_wakeupEvent.wait_for(lock, std::chrono::milliseconds(kIdleWakeupMs), [this] { return Wakeup; });
    Wakeup = false;
    Request request = m_pending;
    m_pending = Request{};
    return request;
}

void TVCOMThread::run() {
    if (!startUp())
        return;
    for (;;) {
        const Request request = takeRequest();
        if (request.terminate) {
            m_activeRequest = request.id;
            shutDown();
            return;
        }
        if (request.send && !serveSend(request))
            return;
        if (request.receive && !serveReceive(request))
            return;
        if (request.configure && !serveConfigure(request))
            return;
        State = PsIdle;
    }
}

bool TVCOMThread::startUp() {
    State = PsStarting;
    LogText = QStringLiteral("Инициализация порта ввода\\вывода ") + PortName + QStringLiteral("...");
    ShowLog();
    try {
        Port = new QSerialPort;
        Port->setPortName(PortName);
        if (!Port->open(QIODevice::ReadWrite)) {
            fail(QStringLiteral("1 Ошибка инициализация порта ввода/вывода ") + PortName);
            return false;
        }
    } catch (...) {
        fail(QStringLiteral("2 Ошибка инициализация порта ввода/вывода ") + PortName);
        return false;
    }
    LogText = QStringLiteral("Инициализация ") + PortName + QStringLiteral(" - успех!");
    ShowLog();
    LogText = QStringLiteral("Подключение к ") + PortName + QStringLiteral(" на ") + QString::number(Speed) +
              QStringLiteral("...");
    ShowLog();
    bool configured = false;
    try {
        configured = configurePort(Speed);
    } catch (...) {
    }
    if (!configured) {
        fail(QStringLiteral("Ошибка подключения к ") + PortName);
        return false;
    }
    LogText = QStringLiteral("Подключение к ") + PortName + QStringLiteral(" - успех!");
    PortOpen = true;
    State = PsIdle;
    ShowLog(true);
    return true;
}

bool TVCOMThread::serveSend(const Request &request) {
    m_activeRequest = request.id;
    ShowTx();
    State = PsSending;
    LogText = QStringLiteral("Send(") + QString::number(request.tx.size()) + QStringLiteral("): ") +
              hexBytes(request.tx, request.maskOffset, request.maskLength);
    ShowLog();
    bool written = false;
    try {
        Port->clearError();
        written =
            Port->write(request.tx) == request.tx.size() && Port->waitForBytesWritten(1000) && !portFailed();
        QThread::msleep(static_cast<unsigned long>(request.tx.size() / 10));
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

bool TVCOMThread::serveReceive(const Request &request) {
    m_activeRequest = request.id;
    State = PsReceiving;
    LogText.clear();
    QByteArray received;
    try {
        Port->clearError();
        // First byte: sleeps of 10 ms, at most (time-out div 10) + 2 of them.
        const int firstByteSteps = request.rxTimeout / 10 + 2;
        bool portOk = true;
        for (int step = 0; step < firstByteSteps && Port->bytesAvailable() == 0 && portOk; ++step)
            portOk = pumpFor(kFirstByteStepMs, 1);
        // End of the reply: 20 ms without growth of the input queue.
        if (portOk && Port->bytesAvailable() > 0) {
            qint64 waiting = Port->bytesAvailable();
            for (int step = 0; step < kQuietStepsMax && portOk; ++step) {
                portOk = pumpFor(kQuietStepMs, -1);
                if (Port->bytesAvailable() <= waiting)
                    break;
                waiting = Port->bytesAvailable();
            }
        }
        if (!portOk) {
            // A read error other than a time-out: the port is gone. No line, no state change.
            StopPort();
            return false;
        }
        if (Port->bytesAvailable() > 0)
            received = Port->read(std::min<qint64>(Port->bytesAvailable(), kMaxReplyBytes));
        QThread::msleep(kAfterReadPauseMs);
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
    State = PsIdle;
    LogText.clear();
    ShowLog(true);
    return true;
}

void TVCOMThread::shutDown() {
    delete Port;
    Port = nullptr;
    State = PsIdle;
    LogText = QStringLiteral("Поток завершен");
    ShowLog(true);
    PortOpen = false;
}

bool TVCOMThread::configurePort(uint32_t speed) {
    return Port->setBaudRate(static_cast<qint32>(speed)) && Port->setDataBits(QSerialPort::Data8) &&
           Port->setParity(QSerialPort::NoParity) && Port->setStopBits(QSerialPort::OneStop) &&
           Port->setFlowControl(QSerialPort::NoFlowControl) && !portFailed();
}

bool TVCOMThread::portFailed() const {
    const QSerialPort::SerialPortError error = Port->error();
    return error != QSerialPort::NoError && error != QSerialPort::TimeoutError;
}

bool TVCOMThread::pumpFor(int ms, qint64 enough) {
    QElapsedTimer clock;
    clock.start();
    for (qint64 left = ms; left > 0; left = ms - clock.elapsed()) {
        if (enough > 0 && Port->bytesAvailable() >= enough)
            return true;
        if (!Port->waitForReadyRead(static_cast<int>(left))) {
            if (portFailed())
                return false;
        }
    }
    return true;
}

void TVCOMThread::fail(const QString &text) {
    State = PsFailed;
    LogText = text;
    ShowLog(true);
    StopPort();
}

void TVCOMThread::StopPort() {
    delete Port;
    Port = nullptr;
    PortOpen = false;
}

void TVCOMThread::ShowLog(bool final, const QByteArray &received) {
    WorkerNotice notice;
    notice.requestId = m_activeRequest;
    notice.state = State;
    notice.logText = LogText;
    notice.final = final;
    notice.received = received;
    RunOnGuiThread([&notice] { DeliverWorkerNotice(notice); });
}

void TVCOMThread::ShowTx() {
    RunOnGuiThread([] { PortLog::instance().indicateTx(); });
}

void TVCOMThread::ShowRx() {
    RunOnGuiThread([] { PortLog::instance().indicateRx(); });
}

} // namespace orsa
