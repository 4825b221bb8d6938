/*
 * Runs a table read in a forked child and brings its result back through a pipe as a byte stream.
 * The child serialises the result, writes it and exits; the parent collects the bytes under a time
 * limit, kills a late child, reaps it, and accepts the answer only after exit status 0 and a
 * complete decode. On other platforms, with isolation off, or when pipe or fork fails, the read
 * runs in the calling process.
 */
#include "IsolatedRead.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <atomic>
#include <optional>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace orsa {

namespace {

// Atomic, so one thread can change the switch while another reads it.
std::atomic<bool> g_isolated{true};

QString damagedText() {
    return QCoreApplication::translate("TareFile", "файл повреждён: чтение оборвалось");
}

// The order and integer widths here must match deserialise; the row count precedes the rows so
// that the reader knows where they end.
QByteArray serialise(const TareFileResult &result) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << result.ok << result.error << result.tableFault << qint32(result.rowsRead)
        << qint32(result.table.rowCount());
    for (const TareRow &row : result.table.rows())
        out << row.volume << row.value;
    out << result.fileRows;
    return bytes;
}

std::optional<TareFileResult> deserialise(const QByteArray &bytes) {
    QDataStream in(bytes);
    TareFileResult result;
    qint32 rowsRead = 0;
    qint32 rowCount = 0;
    in >> result.ok >> result.error >> result.tableFault >> rowsRead >> rowCount;
    // The count is checked before it drives the loop below, so a corrupt one cannot demand endless
    // rows.
    if (in.status() != QDataStream::Ok || rowCount < 0 || rowCount > kTareMaxRows)
        return std::nullopt;
    QList<TareRow> rows;
    for (int i = 0; i < rowCount; ++i) {
        TareRow row;
        in >> row.volume >> row.value;
        rows.append(row);
    }
    in >> result.fileRows;
    // Bytes left over after the last field mean the two sides disagree, so they are refused just
    // like a short answer.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    result.rowsRead = rowsRead;
    result.table = TareTable::fromRows(rows);
    return result;
}

#if defined(Q_OS_UNIX)

bool writeAll(int fd, const QByteArray &bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A pipe may take only part of the data, so each call continues from the bytes already
        // done.
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

[[noreturn]] void runChild(int fd, const std::function<TareFileResult()> &read) {
    const bool written = writeAll(fd, serialise(read()));
    // _exit: the child must not run the parent's atexit handlers or flush its buffers.
    ::_exit(written ? 0 : 1);
}

// Reads the child's answer until it closes the pipe or the time is up; false on time-out.
bool readAnswer(int fd, int timeoutMs, QByteArray *answer) {
    char buffer[4096];
    int left = timeoutMs;
    while (left > 0) {
        pollfd watched{fd, POLLIN, 0};
        const int ready = ::poll(&watched, 1, std::min(left, 100));
        if (ready < 0 && errno != EINTR)
            return false;
        left -= 100;
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file and a read error both end the wait here; the exit status and the decode then
        // decide whether the answer counts.
        if (n <= 0)
            return true;
        answer->append(buffer, n);
    }
    return false;
}

TareFileResult runInChild(const std::function<TareFileResult()> &read, int timeoutMs) {
    int fds[2];
    if (::pipe(fds) != 0)
        return read();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return read();
    }
    if (child == 0) {
        ::close(fds[0]);
        // Does not return, so the child never reaches the parent's code below.
        runChild(fds[1], read);
    }
    ::close(fds[1]);
    QByteArray answer;
    // End of file can only arrive because the parent has already closed its own copy of the write
    // end.
    const bool finished = readAnswer(fds[0], timeoutMs, &answer);
    ::close(fds[0]);
    // The kill must precede waitpid, which would otherwise block on a child that is still running.
    if (!finished)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const bool clean = finished && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (const std::optional<TareFileResult> result = clean ? deserialise(answer) : std::nullopt)
        return *result;
    return TareFileResult::failure(damagedText());
}

#endif

} // namespace

void setIsolatedReading(bool on) {
    g_isolated = on;
}

bool isolatedReading() {
    return g_isolated;
}

TareFileResult readIsolated(const std::function<TareFileResult()> &read, int timeoutMs) {
#if defined(Q_OS_UNIX)
    if (g_isolated)
        return runInChild(read, timeoutMs);
#else
    Q_UNUSED(timeoutMs);
#endif
    return read();
}

} // namespace orsa
