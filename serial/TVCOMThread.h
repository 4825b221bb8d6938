#pragma once

// Internal to the serial link: the one thread that owns a link's serial port.

#include "LineDevice.h"
#include "PortAccess.h"
#include "ReplyRead.h"
#include "WorkerChannel.h"
#include "codec/LinkTiming.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QThread>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace orsa {

// It opens and configures the port when it starts, clears what waits in its input, then serves one
// request at a time (send, receive, change speed) after each wake-up, and closes the port when told
// to end or when the port fails. Its notifications reach the link's thread through the channel.
class TVCOMThread : public QThread, private ReplyLine {
    Q_OBJECT
public:
    TVCOMThread(std::shared_ptr<WorkerChannel> channel, const QString &portName, uint32_t speed,
                const LinkTiming &timing, quint64 startRequestId);

    // Request hand-over, called on the link's thread. Each sets exactly one request and wakes the
    // worker; the timing goes with it. The bytes of the mask are logged as "**".
    void postSend(quint64 requestId, const LinkTiming &timing, const QByteArray &bytes, LogMask mask);
    void postReceive(quint64 requestId, const LinkTiming &timing, const ReplyWait &wait);
    void postConfigure(quint64 requestId, const LinkTiming &timing, uint32_t speed);
    void postTerminate(quint64 requestId);

protected:
    void run() override;

private:
    enum class RequestKind { None, Send, Receive, Configure, Terminate };
    struct Request {
        RequestKind kind = RequestKind::None;
        quint64 id = 0;
        LinkTiming timing;
        QByteArray tx;
        LogMask mask;
        ReplyWait wait;
        uint32_t speed = 0;
    };

    bool startUp();
    bool serveSend(const Request &request);
    bool serveReceive(const Request &request);
    bool serveConfigure(const Request &request);
    void shutDown();

    Request takeRequest();
    void post(Request request);
    bool configurePort(uint32_t speed);
    // The timing of a request on this port: over a network, its waits for a reply longer by the
    // round trip measured when the port opened.
    LinkTiming portTiming(const LinkTiming &timing) const;
    void logDeviceNotes();
    // The port as the line a reply is awaited on (ReplyRead.h).
    qint64 waiting() override;
    QByteArray peek(qint64 count) override;
    bool pass(int ms, qint64 enough) override { return pumpFor(ms, enough); }
    void firstByteArrived() override;
    void discard(qint64 count) override;
    void echoFound() override;
    // Sleeps up to ms milliseconds while letting the port take in bytes; returns early once `enough`
    // bytes wait. Returns false when the port reports an error other than a time-out.
    bool pumpFor(int ms, qint64 enough);

    void fail(const QString &text, PortFault fault = PortFault::None);
    void ShowLog(bool final = false, const QByteArray &received = {}, PortFault fault = PortFault::None);
    void ShowTx();
    void ShowRx();
    void StopPort();

    std::shared_ptr<WorkerChannel> m_channel;
    LinkTiming m_timing;
    QString PortName;
    uint32_t Speed;
    QString LogText;
    uint8_t State = 0;
    std::unique_ptr<LineDevice> Port;
    quint64 m_activeRequest;
    // Runs from the end of the last request written; the reply's latency is read from it.
    QElapsedTimer m_sinceSent;
    int m_replyLatencyMs = -1;

    std::mutex m_mutex;
    std::condition_variable m_wakeupEvent;
    bool Wakeup = false;
    Request m_pending;
};

} // namespace orsa
