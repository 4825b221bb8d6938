#pragma once

// Reading a file the user names: only a regular file is read, and never more than the format can
// hold. A device (/dev/zero), a named pipe nobody writes to or a folder would otherwise fill the
// memory or keep the program waiting for ever; they are refused by what they are, before any byte
// is read. Links are followed: a link to a table is the table, a link to /dev/zero is a device.

#include "Outcome.h"

#include <QByteArray>
#include <QString>

namespace orsa {

// Whether path names (through its links) a regular file that can be opened for reading; otherwise
// the reason, for the caller to put after the file's name: a folder, a device, a pipe, a socket, or
// the system's reason (missing, not allowed). Reads nothing, and no pipe is ever opened, so it
// cannot wait for a pipe's writer. For a file that a library then opens by its name.
Outcome CheckRegularFile(const QString &path);

// The whole of the regular file at path, of at most maxBytes bytes. Refused as CheckRegularFile
// does, and when the file holds more than maxBytes ("larger than N bytes"); at most maxBytes + 1
// bytes are ever read, even from a file that grows while it is read. The error is the reason
// without the file's name.
Loaded<QByteArray> ReadRegularFile(const QString &path, qint64 maxBytes);

// The first count bytes of the regular file at path (fewer where it is shorter), whatever its size;
// refused as CheckRegularFile does. To tell a file's kind by its start.
Loaded<QByteArray> ReadRegularFileStart(const QString &path, qint64 count);

// Whether nothing is at path yet or (through its links) a regular file is: a settings file that may
// be read and written in place. Anything else there is left alone by the settings (QSettings would
// wait for ever to read a pipe).
bool NothingOrRegularFile(const QString &path);

// The reason given for a file larger than maxBytes.
QString FileTooLargeText(qint64 maxBytes);

} // namespace orsa
