#include "TareFile.h"

#include "mainwindow/tare/TareFile.h"
#include "mainwindow/tare/TareTransfer.h"

#include <QStringList>

namespace orsa::cli {

namespace {

const TareFileFormat kFormats[] = {TareFileFormat::Csv, TareFileFormat::Xls, TareFileFormat::Xlsx,
                                   TareFileFormat::Ods};

QString extensionsOf(TareFileFormat format) {
    switch (format) {
    case TareFileFormat::Csv:
        return QStringLiteral(".csv, .txt");
    case TareFileFormat::Xls:
        return QStringLiteral(".xls");
    case TareFileFormat::Xlsx:
        return QStringLiteral(".xlsx");
    case TareFileFormat::Ods:
        return QStringLiteral(".ods");
    case TareFileFormat::Unknown:
        break;
    }
    return {};
}

QString columnName(int column) {
    return column == 1 ? QStringLiteral("volume") : QStringLiteral("value");
}

} // namespace

bool CanReadTareFile(const QString &path) {
    return canReadTareFormat(tareFileFormat(path));
}

bool CanWriteTareFile(const QString &path) {
    return canWriteTareFormat(tareFileFormat(path));
}

QString TareFileTypes(bool forWriting) {
    QStringList types;
    for (TareFileFormat format : kFormats)
        if (forWriting ? canWriteTareFormat(format) : canReadTareFormat(format))
            types << extensionsOf(format);
    return types.join(QStringLiteral(", "));
}

bool ReadTareRows(const QString &path, QList<TableRow> &rows, QString &error, bool &tableError) {
    tableError = false;
    const TareFileResult file = readTareFile(path);
    if (!file.ok) {
        error = file.error;
        return false;
    }
    const TableWritePlan plan = planTableWrite(file.table);
    if (!plan.ok()) {
        tableError = true;
        error = QStringLiteral("row %1: the %2 is missing, not a number or does not rise")
                    .arg(plan.error.row)
                    .arg(columnName(plan.error.column));
        return false;
    }
    rows = QList<TableRow>(plan.image.cbegin(), plan.image.cbegin() + plan.rowCount);
    return true;
}

bool WriteTareRows(const QString &path, const QList<TableRow> &rows, QString &error) {
    QList<TareRow> texts;
    for (const TableRow &row : rows)
        texts.append({QString::number(row.Volume), QString::number(row.Value)});
    return writeTareFile(path, TareTable::fromRows(texts), &error);
}

} // namespace orsa::cli
