#include "GuiHandOff.h"

#include "PortLog.h"

#include <QMetaObject>
#include <QSemaphore>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace orsa {

namespace {

std::mutex wakeMutex;
std::condition_variable wakeCondition;
bool notificationPending = false;

void wakeGuiThread() {
    {
        std::lock_guard lock(wakeMutex);
        notificationPending = true;
    }
    wakeCondition.notify_all();
}

} // namespace

void RunOnGuiThread(std::function<void()> fn) {
    QSemaphore done;
    // Posted first, then the GUI thread is woken, so the notification is in its queue when it looks.
    QMetaObject::invokeMethod(
        &PortLog::instance(),
        [&fn, &done] {
            fn();
            done.release();
        },
        Qt::QueuedConnection);
    wakeGuiThread();
    done.acquire();
}

void WaitStep(unsigned long ms) {
    std::unique_lock lock(wakeMutex);
    wakeCondition.wait_for(lock, std::chrono::milliseconds(ms), [] { return notificationPending; });
    notificationPending = false;
}

} // namespace orsa
