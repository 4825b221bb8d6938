#pragma once

// Reads one stream of a compound document (OLE2), as the .xls import checks a workbook before
// handing the file to its reader.

#include "files/Outcome.h"

#include <QByteArray>
#include <QString>

namespace orsa {

// The whole stream streamName of the document at path, or why not: the file is no compound document,
// has no such stream, or the stream is larger than maxBytes or cannot be read. A document without the
// stream is a content fault: it is a document, only not the one asked for.
Loaded<QByteArray> readOle2Stream(const QString &path, const char *streamName, qint64 maxBytes);

} // namespace orsa
