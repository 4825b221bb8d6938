#pragma once

// The lines of a text file the program writes with CR LF after every line, the last one included.

#include <QFile>
#include <QStringList>

namespace orsa::testing {

// The file's lines; a marker line instead when it cannot be read or does not end with CR LF, so that a
// comparison shows what went wrong.
inline QStringList crLfLines(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<unreadable>")};
    QByteArray bytes = file.readAll();
    if (!bytes.endsWith("\r\n"))
        return {QStringLiteral("<no CR LF at the end>")};
    bytes.chop(2);
    return QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
}

} // namespace orsa::testing
