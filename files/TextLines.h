#pragma once

// Text lines as the program writes them to files: UTF-8 without byte-order mark, each line ended by
// CR LF.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orsa {

QByteArray CrLfLines(const QStringList &lines);

// Writes the lines to the file, replacing one that exists only once all of them are written; false
// (and an existing file left untouched) when the file cannot be created or written.
bool SaveTextLines(const QString &path, const QStringList &lines);

// Opens the file for appending (creating it when missing), adds one line and closes it again; false
// when opening, writing or closing fails.
bool AppendTextLine(const QString &path, const QString &line);

} // namespace orsa
