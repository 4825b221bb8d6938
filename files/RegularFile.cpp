#include "RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orsa {

namespace {

QString folderText() {
    return QCoreApplication::translate("RegularFile", "это папка, а не файл");
}

#ifdef Q_OS_UNIX

// What the file is when it is not a regular file; nothing for a regular file.
std::optional<QString> notRegular(mode_t mode) {
    if (S_ISREG(mode))
        return std::nullopt;
    if (S_ISDIR(mode))
        return folderText();
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QCoreApplication::translate("RegularFile", "это не обычный файл (устройство)");
    if (S_ISFIFO(mode))
        return QCoreApplication::translate("RegularFile", "это не обычный файл (канал)");
    if (S_ISSOCK(mode))
        return QCoreApplication::translate("RegularFile", "это не обычный файл (сокет)");
    return QCoreApplication::translate("RegularFile", "это не обычный файл");
}

Outcome systemFailure(int error) {
    return Outcome::failure(qt_error_string(error));
}

class Descriptor {
public:
    Descriptor() = default;
    ~Descriptor() { reset(-1); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int fd() const { return m_fd; }
    void reset(int fd) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

// Opens the regular file at path for reading; the reason when path names something else or the
// file cannot be opened.
Outcome openRegular(const QString &path, Descriptor &file, struct stat &status) {
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &status) != 0)
        return systemFailure(errno);
    if (const std::optional<QString> why = notRegular(status.st_mode))
        return Outcome::failure(*why);
    // Not blocking, so that a pipe put in the file's place since the check cannot hold the open up;
    // what was opened is checked again.
    file.reset(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd() < 0)
        return systemFailure(errno);
    if (::fstat(file.fd(), &status) != 0)
        return systemFailure(errno);
    if (const std::optional<QString> why = notRegular(status.st_mode))
        return Outcome::failure(*why);
    return Outcome::success();
}

// Up to count bytes from the file's start, with room first for the expected bytes; fewer where the
// file ends sooner.
Loaded<QByteArray> readUpTo(const Descriptor &file, qint64 expected, qint64 count) {
    using Result = Loaded<QByteArray>;
    if (count <= 0)
        return Result::success({});
    QByteArray bytes(qsizetype(std::clamp<qint64>(expected, 1, count)), Qt::Uninitialized);
    qint64 total = 0;
    while (total < count) {
        if (total == bytes.size())
            bytes.resize(qsizetype(std::min<qint64>(2 * total, count)));
        const ssize_t got = ::read(file.fd(), bytes.data() + total, std::size_t(bytes.size() - total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Result::from(systemFailure(errno));
        if (got == 0)
            break;
        total += got;
    }
    bytes.truncate(qsizetype(total));
    return Result::success(bytes);
}

#endif

} // namespace

bool NothingOrRegularFile(const QString &path) {
    const QFileInfo info(path);
    return !info.exists() || info.isFile();
}

QString FileTooLargeText(qint64 maxBytes) {
    return QCoreApplication::translate("RegularFile", "файл больше %1 байт").arg(maxBytes);
}

#ifdef Q_OS_UNIX

Outcome CheckRegularFile(const QString &path) {
    Descriptor file;
    struct stat status {};
    return openRegular(path, file, status);
}

Loaded<QByteArray> ReadRegularFile(const QString &path, qint64 maxBytes) {
    using Result = Loaded<QByteArray>;
    Descriptor file;
    struct stat status {};
    if (const Outcome opened = openRegular(path, file, status); !opened)
        return Result::from(opened);
    if (status.st_size > maxBytes)
        return Result::failure(FileTooLargeText(maxBytes));
    // One byte more than allowed is enough to see a file that grew past the limit.
    Result read = readUpTo(file, status.st_size + 1, maxBytes + 1);
    if (read && read->size() > maxBytes)
        return Result::failure(FileTooLargeText(maxBytes));
    return read;
}

Loaded<QByteArray> ReadRegularFileStart(const QString &path, qint64 count) {
    using Result = Loaded<QByteArray>;
    Descriptor file;
    struct stat status {};
    if (const Outcome opened = openRegular(path, file, status); !opened)
        return Result::from(opened);
    return readUpTo(file, std::min<qint64>(status.st_size, count), count);
}

#else

namespace {

// Opens the regular file at path for reading into file; the reason when path names something else
// or the file cannot be opened.
Outcome openRegular(const QString &path, QFile &file) {
    const QFileInfo info(path);
    if (info.exists() && info.isDir())
        return Outcome::failure(folderText());
    if (info.exists() && !info.isFile())
        return Outcome::failure(QCoreApplication::translate("RegularFile", "это не обычный файл"));
    if (!file.open(QIODevice::ReadOnly))
        return Outcome::failure(file.errorString());
    return Outcome::success();
}

Loaded<QByteArray> readUpTo(QFile &file, qint64 count) {
    QByteArray bytes = file.read(count);
    if (file.error() != QFileDevice::NoError)
        return Loaded<QByteArray>::failure(file.errorString());
    return Loaded<QByteArray>::success(bytes);
}

} // namespace

Outcome CheckRegularFile(const QString &path) {
    QFile file(path);
    return openRegular(path, file);
}

Loaded<QByteArray> ReadRegularFile(const QString &path, qint64 maxBytes) {
    using Result = Loaded<QByteArray>;
    QFile file(path);
    if (const Outcome opened = openRegular(path, file); !opened)
        return Result::from(opened);
    if (file.size() > maxBytes)
        return Result::failure(FileTooLargeText(maxBytes));
    Result read = readUpTo(file, maxBytes + 1);
    if (read && read->size() > maxBytes)
        return Result::failure(FileTooLargeText(maxBytes));
    return read;
}

Loaded<QByteArray> ReadRegularFileStart(const QString &path, qint64 count) {
    QFile file(path);
    if (const Outcome opened = openRegular(path, file); !opened)
        return Loaded<QByteArray>::from(opened);
    return readUpTo(file, count);
}

#endif

} // namespace orsa
