#include "WholeFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

namespace orsa {

namespace {

Outcome failed(const QSaveFile &file) {
    return Outcome::failure(file.errorString());
}

} // namespace

Outcome WriteFileWhole(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    // Unbuffered, so that the count below is what reached the disk: QSaveFile itself commits a file
    // that a full disk cut short when the last write came up short without an error (Qt 6.4).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(file);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return failed(file);
    }
    return file.commit() ? Outcome::success() : failed(file);
}

Outcome CanCreateFile(const QString &path) {
    QString reason = QCoreApplication::translate("WholeFile", "это папка, а не файл");
    if (!QFileInfo(path).isDir()) {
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
