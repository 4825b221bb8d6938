#pragma once

// A serial link: one port, the worker thread that owns it, the blocking calls through which the
// link's thread uses it, and the link's open/busy/state flags and port log. Nothing of it is shared
// with another link, so several ports can be open at once, each from a thread of its own.
//
// The calls run on the thread that created the link. Each posts one request to the worker and then
// waits in short sleeps that keep that thread's events processed, so a window stays responsive and
// the worker's notifications can run. Timer events and clicks can therefore run in the middle of a
// call; the sensor link above refuses a second transaction meanwhile.

#include "PortAccess.h"
#include "PortFault.h"
#include "PortLog.h"
#include "PortState.h"
#include "codec/LinkTiming.h"

#include <QObject>

#include <memory>

namespace orsa {

class TVCOMThread;
class WorkerChannel;
struct WorkerNotice;

class SerialLink : public QObject, public PortAccess {
    Q_OBJECT
public:
    explicit SerialLink(QObject *parent = nullptr);
    // Closes the port if it is open and waits for the worker to end.
    ~SerialLink() override;

    uint8_t open(const QString &portName, uint32_t speed) override;
    void close() override;
    uint8_t setSpeed(uint32_t speed) override;
    uint8_t send(const uint8_t *bytes, uint8_t count, LogMask mask = {}) override;
    uint16_t read(uint8_t *buffer, const ReplyWait &wait) override;
    uint16_t read(uint8_t *buffer, uint16_t firstByteTimeoutMs) {
        return read(buffer, ReplyWait{firstByteTimeoutMs, 0, {}});
    }

    int lastReplyLatencyMs() const override { return m_lastReplyLatencyMs; }
    bool isOpen() const override;
    bool isBusy() const override { return m_portBusy; }
    // The worker's state code as last delivered to this link's thread.
    uint8_t PortState() const { return m_portState; }
    QString name() const override { return m_portName; }
    PortFault openFault() const override { return m_openFault; }

    PortLog &log() override { return m_log; }
    const LinkTiming &timing() const override { return m_timing; }
    void setTiming(const LinkTiming &timing) override { m_timing = timing; }

private:
    // The request a blocking call is waiting for, and what the worker delivered for it.
    struct Waiting {
        quint64 requestId = 0;
        QByteArray received;
        int replyLatencyMs = -1;
    };

    void deliverWorkerNotice(const WorkerNotice &notice);
    quint64 beginWaiting();
    void endWaiting() { m_waiting.requestId = 0; }
    // Sleep, process events, test: at most callSteps times.
    template <typename Predicate> void waitWhile(int stepMs, Predicate keepWaiting);
    // Ends the previous worker for good: told to end, its notifications dropped, its thread joined.
    void retireWorker();

    PortLog m_log;
    LinkTiming m_timing;
    std::shared_ptr<WorkerChannel> m_channel;
    std::unique_ptr<TVCOMThread> m_worker;
    QString m_portName;
    bool m_portBusy = false;
    uint8_t m_portState = PsIdle;
    PortFault m_openFault = PortFault::None;
    quint64 m_lastRequestId = 0;
    int m_lastReplyLatencyMs = -1;
    Waiting m_waiting;
};

} // namespace orsa
