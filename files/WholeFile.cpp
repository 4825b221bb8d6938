#include "WholeFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

namespace orsa {

namespace {

bool failed(const QSaveFile &file, QString *reason) {
    if (reason)
        *reason = file.errorString();
    return false;
}

} // namespace

bool WriteFileWhole(const QString &path, const QByteArray &bytes, QString *reason) {
    QSaveFile file(path);
    // Unbuffered, so that the count below is what reached the disk: QSaveFile itself commits a file
    // that a full disk cut short when the last write came up short without an error (Qt 6.4).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(file, reason);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return failed(file, reason);
    }
    return file.commit() || failed(file, reason);
}

bool CanCreateFile(const QString &path, QString &error) {
    QString reason = QCoreApplication::translate("WholeFile", "это папка, а не файл");
    if (!QFileInfo(path).isDir()) {
        QSaveFile probe(path);
        if (probe.open(QIODevice::WriteOnly)) {
            probe.cancelWriting();
            return true;
        }
        reason = probe.errorString();
    }
    error = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), reason);
    return false;
}

} // namespace orsa
