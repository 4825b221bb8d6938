#pragma once

// Files the user names are replaced whole or not at all: the bytes go to a new file beside the old
// one, which takes the old one's place only once every byte is written. A full disk, a file that
// may not be written or a crash on the way leaves the old file as it was.

#include <QByteArray>
#include <QString>

namespace orsa {

// False, with nothing changed, when the file cannot be created or not all bytes are written; then
// the system's reason goes to *reason when it is given.
bool WriteFileWhole(const QString &path, const QByteArray &bytes, QString *reason = nullptr);

// Whether a file can be made at path (a place to write, not a folder, not a read-only file),
// tried without touching an existing file; otherwise false with the reason (and the file name).
// Lets a long job (a sensor read) be refused before it starts rather than lost at its end.
bool CanCreateFile(const QString &path, QString &error);

} // namespace orsa
