#pragma once

// Reads one stream of a compound document (OLE2), as the .xls import checks a workbook before
// handing the file to its reader.

#include <QByteArray>
#include <QString>

#include <optional>

namespace orsa {

// The whole stream streamName of the document at path; nothing when the file is no compound
// document, has no such stream, or the stream is larger than maxBytes.
std::optional<QByteArray> readOle2Stream(const QString &path, const char *streamName, qint64 maxBytes);

} // namespace orsa
