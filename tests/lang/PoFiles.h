/*
 * Builds gettext catalogues as bytes, a header and entries for the caller to join, and writes them
 * to disk.
 */
#pragma once

// Small PO texts the language tests write into temporary folders.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace orsa::testing {

inline QByteArray poHeader(const char *charset = "UTF-8") {
    return QByteArray("msgid \"\"\nmsgstr \"\"\n\"Language: en\\n\"\n\"MIME-Version: 1.0\\n\"\n"
                      "\"Content-Type: text/plain; charset=") +
           charset + "\\n\"\n\"Content-Transfer-Encoding: 8bit\\n\"\n\n";
}

// The texts go in as given, so quotes, backslashes and line ends must arrive already escaped.
inline QByteArray poEntry(const QByteArray &context, const QByteArray &source,
                          const QByteArray &translation) {
    return "msgctxt \"" + context + "\"\nmsgid \"" + source + "\"\nmsgstr \"" + translation + "\"\n\n";
}

// A short write counts as a failure too; the folder must already exist.
inline bool writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

} // namespace orsa::testing
