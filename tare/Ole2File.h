#pragma once

// Writes a compound document (OLE2) with one stream, the container of an Excel 97-2003 workbook.

#include "files/Outcome.h"

#include <QByteArray>
#include <QString>

namespace orsa {

// Writes path as a compound document holding streamData in the stream streamName. The file is
// replaced only when the whole document was written; a failure says why.
Outcome writeOle2File(const QString &path, const QString &streamName, const QByteArray &streamData);

} // namespace orsa
