#include "TextLines.h"

#include "WholeFile.h"

#include <QFile>

namespace orsa {

namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

bool writeAll(QFile &file, const QByteArray &bytes) {
    return file.write(bytes) == bytes.size();
}

} // namespace

QByteArray CrLfLines(const QStringList &lines) {
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + kLineEnd;
    return bytes;
}

bool SaveTextLines(const QString &path, const QStringList &lines) {
    return WriteFileWhole(path, CrLfLines(lines));
}

bool AppendTextLine(const QString &path, const QString &line) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const bool written = writeAll(file, CrLfLines({line}));
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

} // namespace orsa
