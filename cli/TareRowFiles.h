#pragma once

// Tare tables in files for the terminal: the tare page's own readers and writers (the format by
// the file name's extension), with the rows converted and checked exactly as the page does before
// it writes a table into the sensor.

#include "files/Outcome.h"
#include "protocol/TDUT.h"

#include <QList>
#include <QString>

namespace orsa::cli {

// Whether a table can be read from / written to a file of this name; `TareFileTypes` for messages.
bool CanReadTareFile(const QString &path);
bool CanWriteTareFile(const QString &path);
QString TareFileTypes(bool forWriting);

// The rows of the file, checked for the sensor: 1..128 rows of numbers 0..65535, volumes and values
// rising strictly. A failure's error names the file and its problem, or the file's row at fault with
// the reason (a content fault: the table itself, not the file).
Loaded<QList<TableRow>> ReadTareRows(const QString &path);

Outcome WriteTareRows(const QString &path, const QList<TableRow> &rows);

} // namespace orsa::cli
