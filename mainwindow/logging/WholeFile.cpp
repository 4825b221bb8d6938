#include "WholeFile.h"

#include <QSaveFile>

namespace orsa {

bool WriteFileWhole(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    // Unbuffered, so that the count below is what reached the disk: QSaveFile itself commits a file
    // that a full disk cut short when the last write came up short without an error (Qt 6.4).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace orsa
