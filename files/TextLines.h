#pragma once

// Text lines as the program writes them to files: UTF-8 without byte-order mark, each line ended by
// CR LF.

#include "Outcome.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orsa {

QByteArray CrLfLines(const QStringList &lines);

// Writes the lines to the file, replacing one that exists only once all of them are written; fails
// with the system's reason (and an existing file left untouched) when the file cannot be created or
// written.
Outcome SaveTextLines(const QString &path, const QStringList &lines);

// Opens the file for appending (creating it when missing), adds one line and closes it again; fails
// with the system's reason when opening, writing or closing fails.
Outcome AppendTextLine(const QString &path, const QString &line);

} // namespace orsa
