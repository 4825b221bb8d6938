// tare read|write|clear|use: the sensor's tare table; tare generate: a table calculated from the
// tank's shape, into a file.

#include "CliArgs.h"
#include "CliCommands.h"
#include "CliContext.h"
#include "Session.h"
#include "TareGenerateArgs.h"
#include "TareRowFiles.h"
#include "catalog/uresstr.h"
#include "files/SaveName.h"
#include "files/WholeFile.h"
#include "service/SensorTable.h"
#include "tare/TareFile.h"
#include "tare/TareTransfer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>

namespace orsa::cli {

namespace {

const QString kName = QStringLiteral("tare");

// Whether the file's type can be read or written; otherwise a usage error's status in status.
bool knownType(CliContext &context, const QString &path, bool forWriting, int &status) {
    if (forWriting ? CanWriteTareFile(path) : CanReadTareFile(path))
        return true;
    status = context.usageError(
        kName, QCoreApplication::translate("CliUsage", "неизвестный тип файла таблицы; известны: ") +
                   TareFileTypes(forWriting));
    return false;
}

// A file that cannot be read, written or created: the catalogue's file error with the reason.
int fileError(CliContext &context, const QString &path, const QString &detail) {
    return context.fileError(msg(msg_mfsc_log_save_err), path, detail);
}

// Gives the row count first, then each row as a pair with the volume before the value.
void showRows(CliContext &context, const QList<TableRow> &rows) {
    context.output.value(QStringLiteral("rows"), rows.size());
    for (const TableRow &row : rows)
        context.output.append(QStringLiteral("table"), QJsonArray{row.Volume, row.Value});
}

// The returned callback keeps a reference to the context, so it must not outlive it; the callers
// here use it only for the length of one transfer.
BlockProgress progressTo(CliContext &context) {
    return [&context](int done, int total) {
        context.output.progress(QStringLiteral("%1/%2").arg(done).arg(total));
    };
}

// A name without an extension is saved as text, the tool's own form, and gets .csv, so that the
// file opens again by its name; an extension names the format.
QString readTarget(const QString &typed) {
    return QFileInfo(typed).suffix().isEmpty() ? ResolveSaveName(typed, QStringLiteral("CSV (*.csv)")).path
                                               : typed;
}

int readTable(CliContext &context, const QString &typed) {
    const QString path = readTarget(typed);
    int status = ExitOk;
    if (!knownType(context, path, true, status))
        return status;
    // A place that cannot be written costs no transfer.
    if (const Outcome place = CanCreateFile(path); !place)
        return fileError(context, path, place.error);
    if ((status = OpenSensor(context)) != ExitOk)
        return status;
    TDUT &dut = context.dut;
    if (!dut.ReadCalibState())
        return ExitSensor;
    if (planTableRead(dut.TableRows).rowCount == 0) {
        context.host.StatMsg(StatError, msg(msg_mfsc_tar_table_notexist));
        return ExitSensor;
    }
    context.host.StatMsg(StatInfo, msg(msg_mfsc_tar_table_loading));
    QList<TableRow> rows;
    if (ReadSensorTableRows(dut, rows, progressTo(context)) != SensorOutcome::Done)
        return ExitSensor;
    if (const Outcome written = WriteTareRows(path, rows); !written)
        return fileError(context, path, written.error);
    context.host.StatMsg(StatSuccess, msg(msg_mfsc_tar_table_loadok));
    // Where the table went and in which form, when the name alone did not say.
    context.output.value(QStringLiteral("file"), path);
    context.output.value(QStringLiteral("format"), tareFileFormat(path) == TareFileFormat::Csv
                                                       ? QStringLiteral("csv")
                                                       : QStringLiteral("xls"));
    showRows(context, rows);
    return ExitOk;
}

int writeTable(CliContext &context, const QString &path) {
    int status = ExitOk;
    if (!knownType(context, path, false, status))
        return status;
    const Loaded<QList<TableRow>> file = ReadTareRows(path);
    if (!file) {
        if (!file.contentFault)
            return fileError(context, path, file.error);
        return context.inputError(msg(msg_mfsc_tar_table_errin) + QStringLiteral(": ") + file.error);
    }
    const QList<TableRow> &rows = file.value;
    if ((status = RequireSettingsPassword(context)) != ExitOk || (status = OpenSensor(context)) != ExitOk)
        return status;
    context.host.StatMsg(StatInfo, msg(msg_mfsc_tar_table_writing));
    if (WriteSensorTable(context.dut, rows, progressTo(context)) != SensorOutcome::Done)
        return ExitSensor;
    context.host.StatMsg(StatSuccess, msg(msg_mfsc_tar_table_writeok));
    showRows(context, rows);
    return ExitOk;
}

int clearTable(CliContext &context) {
    int status = ExitOk;
    // The password check comes first, so a password of the wrong length is refused before the port
    // is opened.
    if ((status = RequireSettingsPassword(context)) != ExitOk || (status = OpenSensor(context)) != ExitOk)
        return status;
    if (!context.dut.ClearTable())
        return ExitSensor;
    context.host.StatMsg(StatSuccess, msg(msg_mfsc_tartbl_emptyok));
    return ExitOk;
}

int useTable(CliContext &context, bool on) {
    int status = ExitOk;
    if ((status = RequireSettingsPassword(context)) != ExitOk || (status = OpenSensor(context)) != ExitOk)
        return status;
    // Only the use of the table is switched here; clearing it is left to clearTable.
    if (!context.dut.WriteUseTable(on))
        return ExitSensor;
    context.host.StatMsg(StatSuccess, msg(msg_mfsc_savesett_ok));
    return ExitOk;
}

// Calculates the table and writes it to the file, as "tare write" takes it; nothing is written when
// an option or a value is refused.
int generateTable(CliContext &context, const QStringList &args) {
    const GenerateArgs parsed = ParseGenerateArgs(args);
    if (!parsed.error.isEmpty())
        return context.usageError(kName, parsed.error);
    int status = ExitOk;
    if (!knownType(context, parsed.path, true, status))
        return status;
    const GeometryTableResult result = tareTableFromGeometry(parsed.request);
    if (!result.ok)
        return context.inputError(result.error);
    if (const Outcome written = writeTareFile(parsed.path, result.table); !written)
        return fileError(context, parsed.path, written.error);
    const TableWritePlan plan = planTableWrite(result.table);
    context.host.StatMsg(StatSuccess, geometryTableSummary(result));
    showRows(context, QList<TableRow>(plan.image.cbegin(), plan.image.cbegin() + plan.rowCount));
    return ExitOk;
}

} // namespace

int RunTare(CliContext &context, const QStringList &args) {
    const QString action = args.value(0);
    if (action == QLatin1String("read") && args.size() == 2)
        return readTable(context, args[1]);
    if (action == QLatin1String("write") && args.size() == 2)
        return writeTable(context, args[1]);
    if (action == QLatin1String("clear") && args.size() == 1)
        return clearTable(context);
    if (action == QLatin1String("generate"))
        return generateTable(context, args.mid(1));
    if (action == QLatin1String("use") && args.size() == 2)
        if (const auto on = ParseOnOff(args[1]))
            return useTable(context, *on);
    return context.usageError(kName, QCoreApplication::translate("CliUsage", "неверные аргументы"));
}

} // namespace orsa::cli
