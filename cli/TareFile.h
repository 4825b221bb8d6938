#pragma once

// Tare tables in files, one format per file-name extension. A format reads rows of numbers and
// writes them; checking that they make a table is the same for every format.

#include "protocol/Codecs.h"

#include <QList>
#include <QString>

namespace orsa::cli {

struct TareFormat {
    QString extension; // lower case, without the dot
    // Rows as found in the file; false with an error text (naming the line) when it cannot be read.
    bool (*read)(const QString &path, QList<TableRow> &rows, QString &error);
    bool (*write)(const QString &path, const QList<TableRow> &rows, QString &error);
};

// The format for the file's extension, or nothing.
const TareFormat *TareFormatFor(const QString &path);
// The extensions known, for messages.
QStringList TareExtensions();

// A table the sensor takes: 1..128 rows, volumes and values rising strictly from row to row.
// Returns an error text naming the first offending row (counted from 1), or nothing.
QString CheckTareRows(const QList<TableRow> &rows);

// The format of .csv files: one row "volume;value" per line.
bool ReadTareCsv(const QString &path, QList<TableRow> &rows, QString &error);
bool WriteTareCsv(const QString &path, const QList<TableRow> &rows, QString &error);

} // namespace orsa::cli
