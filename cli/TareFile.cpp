#include "TareFile.h"

#include <QFileInfo>

namespace orsa::cli {

namespace {

// Spreadsheet formats join here as their readers and writers arrive.
const QList<TareFormat> &formats() {
    static const QList<TareFormat> all{{QStringLiteral("csv"), ReadTareCsv, WriteTareCsv}};
    return all;
}

} // namespace

const TareFormat *TareFormatFor(const QString &path) {
    const QString extension = QFileInfo(path).suffix().toLower();
    for (const TareFormat &format : formats())
        if (format.extension == extension)
            return &format;
    return nullptr;
}

QStringList TareExtensions() {
    QStringList extensions;
    for (const TareFormat &format : formats())
        extensions << QLatin1Char('.') + format.extension;
    return extensions;
}

QString CheckTareRows(const QList<TableRow> &rows) {
    if (rows.isEmpty() || rows.size() > kTableRows)
        return QStringLiteral("a table has 1 to %1 rows, this one %2").arg(kTableRows).arg(rows.size());
    for (qsizetype r = 1; r < rows.size(); ++r) {
        if (rows[r].Volume <= rows[r - 1].Volume)
            return QStringLiteral("row %1: the volume does not rise").arg(r + 1);
        if (rows[r].Value <= rows[r - 1].Value)
            return QStringLiteral("row %1: the value does not rise").arg(r + 1);
    }
    return {};
}

} // namespace orsa::cli
