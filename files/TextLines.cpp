/*
 * Encodes lines once, in CrLfLines, for both ways of saving: a whole file goes through
 * WriteFileWhole, a single line is appended in place.
 */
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

Outcome SaveTextLines(const QString &path, const QStringList &lines) {
    return WriteFileWhole(path, CrLfLines(lines));
}

Outcome AppendTextLine(const QString &path, const QString &line) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return Outcome::failure(file.errorString());
    const bool written = writeAll(file, CrLfLines({line}));
    // QFile buffers what it is given, so a full disk may show only when close() flushes; the error
    // is therefore examined after it.
    file.close();
    if (!written || file.error() != QFileDevice::NoError)
        return Outcome::failure(file.errorString());
    return Outcome::success();
}

} // namespace orsa
