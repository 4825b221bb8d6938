#include "WorkerChannel.h"

#include <QMetaObject>

#include <chrono>

namespace orsa {

WorkerChannel::WorkerChannel(QObject *context, Receiver receiver)
    : m_context(context), m_receiver(std::move(receiver)) {}

void WorkerChannel::deliver(const WorkerNotice &notice) {
    std::unique_lock lock(m_mutex);
    if (m_detached)
        return;
    const quint64 ticket = ++m_posted;
    // Posted under the lock, so that the owner cannot let go of its context in between; the notice
    // travels as a copy, the worker's own may be gone when a dropped call would have run.
    QMetaObject::invokeMethod(
        m_context,
        [channel = shared_from_this(), notice, ticket] {
            if (!channel->m_detached)
                channel->m_receiver(notice);
            {
                std::lock_guard done(channel->m_mutex);
                channel->m_done = std::max(channel->m_done, ticket);
            }
            channel->m_delivered.notify_all();
        },
        Qt::QueuedConnection);
    m_notificationPending = true;
    m_ownerWake.notify_all();
    m_delivered.wait(lock, [this, ticket] { return m_done >= ticket || m_detached; });
}

void WorkerChannel::waitStep(unsigned long ms) {
    std::unique_lock lock(m_mutex);
    m_ownerWake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_notificationPending; });
    m_notificationPending = false;
}

void WorkerChannel::detach() {
    {
        std::lock_guard lock(m_mutex);
        m_detached = true;
    }
    m_delivered.notify_all();
}

} // namespace orsa
