// Tare tables as text: one row "volume;value" per line, decimal numbers 0..65535.

#include "CliArgs.h"
#include "TareFile.h"

#include <QFile>
#include <QSaveFile>

namespace orsa::cli {

// Rows are appended to what the caller's list already holds, and those read before a faulty line
// stay in it when the call returns false.
bool ReadTareCsv(const QString &path, QList<TableRow> &rows, QString &error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    int lineNumber = 0;
    while (!file.atEnd()) {
        // Blank lines are counted too, so the number in the error matches the file's own lines.
        ++lineNumber;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(';'));
        // The field count is tested before indexing: "5" and "5;6;7" both end in the error below.
        const auto volume = fields.size() == 2 ? ParseNumber(fields[0].trimmed(), 0, 0xFFFF) : std::nullopt;
        const auto value = fields.size() == 2 ? ParseNumber(fields[1].trimmed(), 0, 0xFFFF) : std::nullopt;
        if (!volume || !value) {
            error =
                QStringLiteral("line %1: expected \"volume;value\" with numbers 0..65535").arg(lineNumber);
            return false;
        }
        rows.append(TableRow{uint16_t(*volume), uint16_t(*value)});
    }
    return true;
}

bool WriteTareCsv(const QString &path, const QList<TableRow> &rows, QString &error) {
    // QSaveFile replaces the target only in commit(), which also fails if an earlier write did, so
    // an error leaves the old file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    for (const TableRow &row : rows)
        file.write(QStringLiteral("%1;%2\r\n").arg(row.Volume).arg(row.Value).toUtf8());
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace orsa::cli
