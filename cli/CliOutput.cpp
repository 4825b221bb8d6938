#include "CliOutput.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#ifdef Q_OS_WIN
#include <io.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#define isatty _isatty
#define STDERR_FILENO 2
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace orsa::cli {

namespace {

std::mutex &outputMutex() {
    // A function's static is created on first use, and the language makes that creation
    // thread-safe.
    static std::mutex mutex;
    return mutex;
}

// The system's error of the first write to standard output that failed; 0 while every byte went.
// Guarded by outputMutex().
int g_stdoutError = 0;

#ifdef Q_OS_WIN
// A console window (cmd.exe, PowerShell) shows the bytes it is given in its own code page (866 or
// 437 on most PCs), so UTF-8 Cyrillic would come out as rubbish: it is given UTF-16 text instead,
// which it shows whatever its code page. A redirected stream (a file, a pipe) gets the UTF-8 bytes.
// False when the stream is no console.
bool writeConsole(std::FILE *stream, const QString &text) {
    const HANDLE handle = GetStdHandle(stream == stdout ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return false;
    std::fflush(stream);
    const auto *chars = reinterpret_cast<const wchar_t *>(text.utf16());
    for (qsizetype done = 0; done < text.size();) {
        DWORD written = 0;
        const DWORD chunk = DWORD(std::min<qsizetype>(text.size() - done, 8192));
        if (!WriteConsoleW(handle, chars + done, chunk, &written, nullptr) || written == 0)
            return true; // a console that takes nothing: as lost as a terminal that went away
        done += written;
    }
    return true;
}
#endif

// Every write is flushed at once, so that a full disk shows at the write it cuts short. After a
// failed write nothing more goes to standard output: what is there stays a prefix of the output
// rather than one with a hole in it.
void write(std::FILE *stream, const QString &text) {
    const std::lock_guard lock(outputMutex());
    if (stream == stdout && g_stdoutError != 0)
        return;
#ifdef Q_OS_WIN
    if (writeConsole(stream, text))
        return;
#endif
    const QByteArray bytes = text.toUtf8();
    errno = 0;
    const bool written =
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream) == std::size_t(bytes.size()) &&
        std::fflush(stream) == 0 && !std::ferror(stream);
    if (!written && stream == stdout)
        g_stdoutError = errno != 0 ? errno : EIO;
}

} // namespace

void PrintOut(const QString &text) {
    write(stdout, text + QLatin1Char('\n'));
}

void PrintErr(const QString &text) {
    write(stderr, text + QLatin1Char('\n'));
}

void HoldStandardStreams() {
#ifndef Q_OS_WIN
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
        if (fd == STDOUT_FILENO) {
            const std::lock_guard lock(outputMutex());
            g_stdoutError = EBADF;
        }
    }
#endif
}

bool StandardOutputLost() {
    const std::lock_guard lock(outputMutex());
    return g_stdoutError != 0;
}

QString StandardOutputFault() {
    const std::lock_guard lock(outputMutex());
    errno = 0;
    if (g_stdoutError == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout)))
        g_stdoutError = errno != 0 ? errno : EIO;
    return g_stdoutError == 0 ? QString() : QString::fromLocal8Bit(std::strerror(g_stdoutError));
}

QString CliOutput::prefixed(const QString &text) const {
    return m_port.isEmpty() ? text : m_port + QStringLiteral(": ") + text;
}

void CliOutput::printOut(const QString &text) const {
    PrintOut(prefixed(text));
}

void CliOutput::printErr(const QString &text) const {
    PrintErr(prefixed(text));
}

// The stored text has no port prefix, because result() gives the port as a field of its own.
void CliOutput::message(int kind, const QString &text) {
    endProgress();
    printErr(text);
    m_messages.append(QJsonObject{{QStringLiteral("kind"), kind}, {QStringLiteral("text"), text}});
}

void CliOutput::diagnosis(const QString &text) {
    endProgress();
    printErr(text);
    m_diagnosis = text;
}

void CliOutput::usage(const QString &why, const QString &synopsis) {
    message(MessageUsage, QStringLiteral("orsa-cli: ") + why);
    if (!synopsis.isEmpty()) {
        printErr(QCoreApplication::translate("CliUsage", "вызов: orsa-cli [options] ") + synopsis);
        m_result.insert(QStringLiteral("usage"), synopsis);
    }
    printErr(QCoreApplication::translate("CliUsage", "Справка: orsa-cli --help"));
}

// A null text means "format the JSON value", so 5 under "rows" gives "rows: 5"; an empty but
// non-null text is printed as it is. In JSON a repeated key replaces the earlier value.
void CliOutput::value(const QString &key, const QJsonValue &value, const QString &text) {
    if (m_json)
        m_result.insert(key, value);
    else
        m_values << key + QStringLiteral(": ") + (text.isNull() ? value.toVariant().toString() : text);
}

// The key matters in JSON only, so a caller that prints readable lines may pass an empty one.
void CliOutput::line(const QString &key, const QString &text) {
    if (m_json) {
        append(key, text);
        return;
    }
    endProgress();
    printOut(text);
}

void CliOutput::resultLine(const QString &key, const QString &text) {
    if (m_json)
        append(key, text);
    else
        m_values << text;
}

void CliOutput::append(const QString &key, const QJsonValue &value) {
    if (!m_json)
        return;
    // A missing key gives an empty array, so the first element needs no special case. The array is
    // a copy and has to be inserted back.
    QJsonArray array = m_result.value(key).toArray();
    array.append(value);
    m_result.insert(key, array);
}

void CliOutput::progress(const QString &text) {
    // Off a terminal, in a redirected log for example, the carriage returns would pile up as
    // clutter.
    if (!m_port.isEmpty() || !isatty(STDERR_FILENO))
        return;
    write(stderr, QLatin1Char('\r') + text);
    m_progressShown = true;
}

void CliOutput::endProgress() {
    // Moves off the progress line, so that the next text does not start in the middle of it.
    if (m_progressShown)
        write(stderr, QStringLiteral("\n"));
    m_progressShown = false;
}

QJsonObject CliOutput::result(const QString &command, int exitCode) const {
    // A failed command's results would read as true: only what tells about the failure stays.
    QJsonObject object = exitCode == 0 ? m_result : QJsonObject{};
    if (exitCode != 0 && m_result.contains(QStringLiteral("usage")))
        object.insert(QStringLiteral("usage"), m_result.value(QStringLiteral("usage")));
    if (!m_port.isEmpty())
        object.insert(QStringLiteral("port"), m_port);
    object.insert(QStringLiteral("command"), command);
    object.insert(QStringLiteral("exit"), exitCode);
    object.insert(QStringLiteral("messages"), m_messages);
    if (!m_diagnosis.isEmpty())
        object.insert(QStringLiteral("diagnosis"), m_diagnosis);
    return object;
}

int CliOutput::finish(const QString &command, int exitCode) {
    endProgress();
    if (!m_json) {
        if (exitCode == 0)
            for (const QString &text : std::as_const(m_values))
                printOut(text);
        return exitCode;
    }
    PrintOut(QString::fromUtf8(QJsonDocument(result(command, exitCode)).toJson(QJsonDocument::Compact)));
    return exitCode;
}

} // namespace orsa::cli
