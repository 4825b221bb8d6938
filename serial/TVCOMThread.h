#pragma once

#include <QByteArray>
#include <QString>
#include <QThread>

#include <condition_variable>
#include <cstdint>
#include <mutex>

class QSerialPort;

namespace orsa {

// What the worker hands to the GUI thread with each state-and-log notification. The outcome of a
// request travels with its final notification, tagged with the request it belongs to, so that a
// caller that has given up never receives a late result.
struct WorkerNotice {
    quint64 requestId = 0;
    uint8_t state = 0;
    QString logText;
    bool final = false;  // the request is complete; state and received bytes are its outcome
    QByteArray received; // bytes of a completed receive
};

// The one thread that owns the serial port. It opens and configures the port when it starts, then
// serves one request at a time (send, receive, change speed) after each wake-up, and closes the port
// when told to end or when the port fails. It frees itself when its body returns.
class TVCOMThread : public QThread {
    Q_OBJECT
public:
    TVCOMThread(const QString &portName, uint32_t speed, quint64 startRequestId);

    // Request hand-over, called on the GUI thread. Each sets exactly one request and wakes the worker.
    // The bytes [maskOffset, maskOffset + maskLength) are logged as "**".
    void postSend(quint64 requestId, const uint8_t *bytes, uint8_t count, uint8_t maskOffset = 0,
                  uint8_t maskLength = 0);
    void postReceive(quint64 requestId, uint16_t timeoutMs);
    void postConfigure(quint64 requestId, uint32_t speed);
    void postTerminate(quint64 requestId);

protected:
    void run() override;

private:
    struct Request {
        bool send = false;
        bool receive = false;
        bool configure = false;
        bool terminate = false;
        quint64 id = 0;
        QByteArray tx;
        int maskOffset = 0;
        int maskLength = 0;
        uint16_t rxTimeout = 0;
        uint32_t speed = 0;
    };

    bool startUp();
    bool serveSend(const Request &request);
    bool serveReceive(const Request &request);
    bool serveConfigure(const Request &request);
    void shutDown();

    Request takeRequest();
    void post(const Request &request);
    bool configurePort(uint32_t speed);
    bool portFailed() const;
    // Sleeps up to ms milliseconds while letting the port take in bytes; returns early once `enough`
    // bytes wait. Returns false when the port reports an error other than a time-out.
    bool pumpFor(int ms, qint64 enough);

    void fail(const QString &text);
    void ShowLog(bool final = false, const QByteArray &received = {});
    void ShowTx();
    void ShowRx();
    void StopPort();

    QString PortName;
    uint32_t Speed;
    QString LogText;
    uint8_t State = 0;
    QSerialPort *Port = nullptr;
    quint64 m_activeRequest;

    std::mutex m_mutex;
    std::condition_variable m_wakeupEvent;
    bool Wakeup = false;
    Request m_pending;
};

} // namespace orsa
