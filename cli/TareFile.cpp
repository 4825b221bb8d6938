#include "TareFile.h"

#include "tare/TareFile.h"
#include "tare/TareTransfer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace orsa::cli {

namespace {

// Unknown is left out, so extensionsOf never gives TareFileTypes an empty item.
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
    const TareFileResult file = readTareFile(path);
    tableError = file.tableFault;
    if (!file.ok) {
        error = file.error;
        return false;
    }
    const TableWritePlan plan = planTableWrite(file.table);
    if (!plan.ok()) {
        tableError = true;
        // The row as the file numbers it, where the user will look for it.
        const int fileRow = file.fileRows.value(plan.error.row - 1, plan.error.row);
        error = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), plan.problemText(fileRow));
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
