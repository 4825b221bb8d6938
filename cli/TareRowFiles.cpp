#include "TareRowFiles.h"

#include "tare/TareFile.h"
#include "tare/TareTransfer.h"

#include <QCoreApplication>
#include <QFileInfo>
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

Loaded<QList<TableRow>> ReadTareRows(const QString &path) {
    using Rows = Loaded<QList<TableRow>>;
    const TareFileResult file = readTareFile(path);
    if (!file)
        return Rows::from(file);
    const TableWritePlan plan = planTableWrite(file.table);
    if (!plan.ok()) {
        // The row as the file numbers it, where the user will look for it.
        const int fileRow = file.fileRows.value(plan.error.row - 1, plan.error.row);
        return named(Rows::contentFailure(plan.problemText(fileRow)), QFileInfo(path).fileName());
    }
    return Rows::success(QList<TableRow>(plan.image.cbegin(), plan.image.cbegin() + plan.rowCount));
}

Outcome WriteTareRows(const QString &path, const QList<TableRow> &rows) {
    return writeTareFile(path, readRowsGrid(rows));
}

} // namespace orsa::cli
