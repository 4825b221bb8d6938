/*
 * Turns a request to end into a recorded signal number that the program's threads can poll, and
 * into a byte in a pipe that wakes the event loop. The handler sets the number before it writes
 * the byte, so whoever the pipe wakes finds the signal recorded.
 */
#include "QuitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace orsa {

namespace {

std::atomic<int> g_quitSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "read and written in a signal handler");

#ifdef Q_OS_UNIX
int g_signalPipe[2] = {-1, -1};

extern "C" void onQuitSignal(int signal) {
    int expected = 0;
    // Only the first signal finds 0 and is stored. After SIGTERM (15), a further signal fails the
    // exchange, which puts 15 into expected, and the process exits with 143.
    if (!g_quitSignal.compare_exchange_strong(expected, signal))
        ::_exit(128 + expected);
    const int savedErrno = errno; // the interrupted code may be about to read it
    const char byte = 1;
    // The pipe does not block, so a full one cannot hang the handler.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
    errno = savedErrno;
}
#endif

} // namespace

void InstallQuitSignals() {
#ifdef Q_OS_UNIX
    // The pipe comes before the handlers, which write to it; without a pipe the signals keep their
    // former effect.
    if (g_signalPipe[0] >= 0 || ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // A blocking call that the signal interrupts goes on: the program ends at a point of its own.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
#endif
}

int QuitSignal() {
    return g_quitSignal.load();
}

const char *QuitSignalName() {
#ifdef Q_OS_UNIX
    switch (QuitSignal()) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        break;
    }
#endif
    return "";
}

int QuitSignalStatus() {
    return 128 + QuitSignal();
}

void QuitEventLoopOnSignals() {
    InstallQuitSignals();
#ifdef Q_OS_UNIX
    if (g_signalPipe[0] < 0 || !QCoreApplication::instance())
        return;
    auto *notifier =
        new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        // Empties the pipe, or the notifier would fire again; the non-blocking read ends the loop
        // once nothing is left.
        while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        QCoreApplication::exit(QuitSignalStatus());
    });
#endif
}

} // namespace orsa
