#include "WholeFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

namespace orsa {

namespace {

Outcome failed(const QFileDevice &file) {
    return Outcome::failure(file.errorString());
}

// Writes every byte, in as many calls as the system takes them: a disk that fills up takes part of a
// write without an error, and only the next call fails with the system's reason.
bool writeAll(QFileDevice &file, const QByteArray &bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 count = file.write(bytes.constData() + done, bytes.size() - done);
        if (count <= 0)
            return false;
        done += count;
    }
    return true;
}

// A device or a pipe that exists (/dev/null, a terminal, a FIFO) has no file to replace: the bytes
// go to it directly. A new file beside it would take its place and turn a device into a file.
bool isSpecialFile(const QString &path) {
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

Outcome writeDirectly(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(file);
    return writeAll(file, bytes) ? Outcome::success() : failed(file);
}

} // namespace

Outcome WriteFileWhole(const QString &path, const QByteArray &bytes) {
    if (isSpecialFile(path))
        return writeDirectly(path, bytes);
    QSaveFile file(path);
    // Unbuffered, so that the count below is what reached the disk: QSaveFile itself commits a file
    // that a full disk cut short when the last write came up short without an error (Qt 6.4).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(file);
    if (!writeAll(file, bytes)) {
        // The reason first: cancelling puts its own ("Writing canceled by application") in its place.
        const Outcome outcome = failed(file);
        file.cancelWriting();
        return outcome;
    }
    return file.commit() ? Outcome::success() : failed(file);
}

Outcome CanCreateFile(const QString &path) {
    QString reason = QCoreApplication::translate("WholeFile", "это папка, а не файл");
    if (isSpecialFile(path)) {
        if (QFileInfo(path).isWritable())
            return Outcome::success();
        reason = QCoreApplication::translate("WholeFile", "запись запрещена");
    } else if (!QFileInfo(path).isDir()) {
        QSaveFile probe(path);
        if (probe.open(QIODevice::WriteOnly)) {
            probe.cancelWriting();
            return Outcome::success();
        }
        reason = probe.errorString();
    }
    return named(Outcome::failure(reason), QFileInfo(path).fileName());
}

} // namespace orsa
