#pragma once

// Internal to the serial link: how its worker thread hands a notification to the thread that owns
// the link and waits until it has run there, and how that thread's blocking calls wait for the
// worker without losing time. A waiting step of the owner ends early when a notification is posted,
// so a notification runs at once instead of at the end of the step.
//
// One channel serves one worker. The link lets go of it (detach) before it stops waiting for the
// worker for good; from then on the worker's notifications are dropped and never block it.

#include "PortFault.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace orsa {

// What the worker hands to the owner with each notification. The outcome of a request travels with
// its final notification, tagged with the request it belongs to, so that a caller that has given up
// never receives a late result.
struct WorkerNotice {
    enum Kind { StateAndLog, Transmit, Receive };
    Kind kind = StateAndLog;
    quint64 requestId = 0;
    uint8_t state = 0;
    QString logText;
    bool final = false;                // the request is complete; state and bytes are its outcome
    QByteArray received;               // bytes of a completed receive
    int replyLatencyMs = -1;           // from the end of the request to the reply's first byte
    PortFault fault = PortFault::None; // why the port could not be opened
};

class WorkerChannel : public std::enable_shared_from_this<WorkerChannel> {
public:
    using Receiver = std::function<void(const WorkerNotice &)>;

    // `context` lives in the owner's thread; `receiver` runs there for every notice.
    WorkerChannel(QObject *context, Receiver receiver);

    // Worker side: runs the receiver with the notice on the owner's thread and returns once it has
    // run, or at once when the owner has let go.
    void deliver(const WorkerNotice &notice);

    // Owner side: one waiting step of at most ms milliseconds, ended early by a notification.
    void waitStep(unsigned long ms);
    // Owner side: no notification is delivered or waited for any more.
    void detach();

    // True from the moment the worker has opened and configured the port until it closes it.
    std::atomic<bool> portOpen{false};

private:
    QObject *m_context;
    Receiver m_receiver;
    std::mutex m_mutex;
    std::condition_variable m_ownerWake;
    std::condition_variable m_delivered;
    bool m_notificationPending = false;
    bool m_detached = false;
    quint64 m_posted = 0;
    quint64 m_done = 0;
};

} // namespace orsa
