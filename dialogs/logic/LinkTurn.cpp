/*
 * Runs an action at once on a free link, or keeps it and polls every 50 ms until the link is free.
 */
#include "LinkTurn.h"

#include "protocol/SensorLink.h"

namespace orsa {

namespace {

// The main window's sequencer period.
constexpr int kRetryMs = 50;

} // namespace

LinkTurn::LinkTurn(const SensorLink &link, QObject *parent) : QObject(parent), m_link(link) {
    m_timer.setInterval(kRetryMs);
    connect(&m_timer, &QTimer::timeout, this, &LinkTurn::retry);
}

void LinkTurn::run(std::function<void()> action) {
    if (!m_link.Busy()) {
        m_pending = nullptr;
        m_timer.stop();
        action();
        return;
    }
    m_pending = std::move(action);
    m_timer.start();
}

void LinkTurn::retry() {
    if (m_link.Busy())
        return;
    m_timer.stop();
    // Emptied before the call, so that an action calling run() again can leave a new pending one.
    const std::function<void()> action = std::move(m_pending);
    m_pending = nullptr;
    if (action)
        action();
}

} // namespace orsa
