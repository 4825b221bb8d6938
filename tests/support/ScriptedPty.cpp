/*
 * Holds the master side of a pseudo-terminal while a background thread plays the device on it. The
 * thread records each burst that arrives, wakes waiters, then writes the next queued plan if there
 * is one. One mutex guards the master descriptor, the record and the plans, which the thread
 * shares with the test.
 */
#include "ScriptedPty.h"

#include "sim/PtyPort.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

ScriptedPty::ScriptedPty() {
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
        return;
    }
    m_path = QString::fromLocal8Bit(ptsname(m_master));
    // Holding a slave descriptor keeps the line settings and avoids hang-ups when the client closes.
    m_slave = ::open(ptsname(m_master), O_RDWR | O_NOCTTY);
    // Raw mode turns off echo and line translation; with echo on, replies would come back to the
    // master and count as received.
    termios raw{};
    tcgetattr(m_slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(m_slave, TCSANOW, &raw);
    m_thread = std::thread([this] { serve(); });
}

ScriptedPty::~ScriptedPty() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    hangUp();
    if (m_slave >= 0)
        ::close(m_slave);
}

void ScriptedPty::answerNextRequest(const QList<ReplyChunk> &chunks) {
    std::lock_guard lock(m_mutex);
    m_plans.push_back(chunks);
}

void ScriptedPty::writeNow(const QByteArray &bytes) {
    std::lock_guard lock(m_mutex);
    if (m_master >= 0 && ::write(m_master, bytes.constData(), static_cast<size_t>(bytes.size())) < 0)
        return;
}

QByteArray ScriptedPty::received() const {
    std::lock_guard lock(m_mutex);
    return m_received;
}

// The count runs from the start, not from this call: with 8 bytes already in, waiting for 8
// returns at once.
bool ScriptedPty::waitForReceived(int count, int timeoutMs) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_received.size() >= count; });
}

int ScriptedPty::clientSpeed() const {
    termios attributes{};
    if (m_slave < 0 || tcgetattr(m_slave, &attributes) != 0)
        return 0;
    return int(orsa::sim::BaudFromSpeed(cfgetospeed(&attributes)));
}

void ScriptedPty::hangUp() {
    std::lock_guard lock(m_mutex);
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

void ScriptedPty::serve() {
    while (!m_stop) {
        int master;
        {
            std::lock_guard lock(m_mutex);
            master = m_master;
        }
        if (master < 0)
            return;
        pollfd descriptor{master, POLLIN, 0};
        // The 20 ms limit lets the loop notice m_stop while the client is silent.
        if (poll(&descriptor, 1, 20) <= 0 || !(descriptor.revents & POLLIN))
            continue;
        char buffer[512];
        const ssize_t count = ::read(master, buffer, sizeof buffer);
        if (count <= 0)
            continue;
        QList<ReplyChunk> plan;
        {
            // The lock must end before the reply is written, because writeNow takes the same mutex
            // and it is not recursive.
            std::lock_guard lock(m_mutex);
            m_received.append(buffer, static_cast<qsizetype>(count));
            if (!m_plans.empty()) {
                plan = m_plans.front();
                m_plans.pop_front();
            }
        }
        m_changed.notify_all();
        for (const ReplyChunk &chunk : plan) {
            // Delays add up: chunks with 10 and 30 go out about 10 and 40 ms after the read.
            std::this_thread::sleep_for(std::chrono::milliseconds(chunk.delayMs));
            writeNow(chunk.bytes);
        }
    }
}
