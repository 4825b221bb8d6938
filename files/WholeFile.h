#pragma once

// Files the user names are replaced whole or not at all: the bytes go to a new file beside the old
// one, which takes the old one's place only once every byte is written. A full disk, a file that
// may not be written or a crash on the way leaves the old file as it was. A device or a pipe named
// (/dev/null, a FIFO) is written directly: there is no file to replace.

#include "Outcome.h"

#include <QByteArray>
#include <QString>

namespace orsa {

// Fails, with nothing changed, when the file cannot be created or not all bytes are written; the
// error is the system's reason, for the caller to put after the file's name.
Outcome WriteFileWhole(const QString &path, const QByteArray &bytes);

// Whether a file can be made at path (a place to write, not a folder, not a read-only file),
// tried without touching an existing file; otherwise the error is the file's name and the reason.
// Lets a long job (a sensor read) be refused before it starts rather than lost at its end.
Outcome CanCreateFile(const QString &path);

} // namespace orsa
