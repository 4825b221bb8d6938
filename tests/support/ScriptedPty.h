#pragma once

// A pseudo-terminal peer for serial-link tests: it records what the client sends and answers each
// request with a scripted reply, chunk by chunk with chosen gaps.

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct ReplyChunk {
    int delayMs = 0; // pause before the chunk is written
    QByteArray bytes;
};

class ScriptedPty {
public:
    ScriptedPty();
    ~ScriptedPty();
    ScriptedPty(const ScriptedPty &) = delete;
    ScriptedPty &operator=(const ScriptedPty &) = delete;

    bool isValid() const { return m_master >= 0; }
    QString path() const { return m_path; }

    // The next request (the next burst of bytes from the client) is answered with these chunks.
    void answerNextRequest(const QList<ReplyChunk> &chunks);
    // Writes bytes to the client at once.
    void writeNow(const QByteArray &bytes);
    // Everything the client has sent so far.
    QByteArray received() const;
    // Waits until the client has sent at least count bytes in all.
    bool waitForReceived(int count, int timeoutMs);
    // The line speed the client has set, in baud (0 if unknown).
    int clientSpeed() const;
    // Closes the master side: the port vanishes under the client.
    void hangUp();

private:
    void serve();

    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QByteArray m_received;
    std::deque<QList<ReplyChunk>> m_plans;
    std::thread m_thread;
};
