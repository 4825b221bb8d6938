// tare read|write|clear|use: the sensor's tare table; tare generate: a table calculated from the
// tank's shape, into a file.

#include "CliArgs.h"
#include "CliCommands.h"
#include "CliContext.h"
#include "Session.h"
#include "TareFile.h"
#include "TareGenerateArgs.h"
#include "catalog/uresstr.h"
#include "files/WholeFile.h"
#include "tare/TareFile.h"
#include "tare/TareTransfer.h"

#include <QCoreApplication>
#include <QJsonArray>

namespace orsa::cli {

namespace {

const QString kName = QStringLiteral("tare");

// Whether the file's type can be read or written; otherwise a usage error's status in status.
bool knownType(CliContext &context, const QString &path, bool forWriting, int &status) {
    if (forWriting ? CanWriteTareFile(path) : CanReadTareFile(path))
        return true;
    status = context.usageError(kName, QStringLiteral("unknown table file type; known: ") +
                                           TareFileTypes(forWriting));
    return false;
}

// A file that cannot be read, written or created: the catalogue's file error with the reason.
int fileError(CliContext &context, const QString &detail) {
    return context.inputError(msg(msg_mfsc_log_save_err) + QStringLiteral(": ") + detail);
}

void showRows(CliContext &context, const QList<TableRow> &rows) {
    context.output.value(QStringLiteral("rows"), rows.size());
    for (const TableRow &row : rows)
        context.output.append(QStringLiteral("table"), QJsonArray{row.Volume, row.Value});
}

void showProgress(CliContext &context, int done, int total) {
    context.output.progress(QStringLiteral("%1/%2").arg(done).arg(total));
}

// Reads the blocks of rows rows into rows; false at the first block that fails.
bool readRows(CliContext &context, int count, QList<TableRow> &rows) {
    TDUT &dut = context.dut;
    const int blocks = tareBlockCount(count);
    for (int block = 0; block < blocks; ++block) {
        const int first = tareBlockStart(block);
        if (!dut.ReadTableRows(uint8_t(first)))
            return false;
        for (int k = first; k < first + kRowsPerBlock; ++k)
            if (dut.Table[std::size_t(k)].Volume < kEmptyRowVolume)
                rows.append(dut.Table[std::size_t(k)]);
        showProgress(context, block + 1, blocks);
    }
    return true;
}

int readTable(CliContext &context, const QString &path) {
    int status = ExitOk;
    if (!knownType(context, path, true, status))
        return status;
    // A place that cannot be written costs no transfer.
    if (QString why; !CanCreateFile(path, why))
        return fileError(context, why);
    if ((status = OpenSensor(context)) != ExitOk)
        return status;
    TDUT &dut = context.dut;
    if (!dut.ReadCalibState())
        return ExitSensor;
    const TableReadPlan plan = planTableRead(dut.TableRows);
    if (plan.rowCount == 0) {
        context.host.StatMsg(StatError, msg(msg_mfsc_tar_table_notexist));
        return ExitSensor;
    }
    context.host.StatMsg(StatInfo, msg(msg_mfsc_tar_table_loading));
    QList<TableRow> rows;
    if (!readRows(context, plan.rowCount, rows))
        return ExitSensor;
    if (plan.damaged) {
        // No file: it would look like a good table.
        context.host.StatMsg(StatError,
                             msg(msg_dutcmd_data_err) + QStringLiteral(": ") +
                                 QCoreApplication::translate(
                                     "CmdTare", "датчик сообщает о таблице из %1 строк, а их не больше 128")
                                     .arg(dut.TableRows));
        return ExitSensor;
    }
    QString error;
    if (!WriteTareRows(path, rows, error))
        return fileError(context, error);
    context.host.StatMsg(StatSuccess, msg(msg_mfsc_tar_table_loadok));
    showRows(context, rows);
    return ExitOk;
}

// Sends the rows and commits them; false at the first refusal. Rows take effect only with the
// commit, which the settings password guards.
bool writeRows(CliContext &context, const QList<TableRow> &rows) {
    TDUT &dut = context.dut;
    dut.Table.fill(TableRow{kUnusedRowWord, kUnusedRowWord});
    std::copy(rows.cbegin(), rows.cend(), dut.Table.begin());
    const int blocks = tareBlockCount(int(rows.size()));
    for (int block = 0; block < blocks; ++block) {
        if (!dut.WriteTableRows(uint8_t(tareBlockStart(block))))
            return false;
        showProgress(context, block + 1, blocks);
    }
    return dut.CommitTable(uint8_t(rows.size()));
}

int writeTable(CliContext &context, const QString &path) {
    int status = ExitOk;
    if (!knownType(context, path, false, status))
        return status;
    QList<TableRow> rows;
    QString error;
    bool tableError = false;
    if (!ReadTareRows(path, rows, error, tableError)) {
        if (!tableError)
            return fileError(context, error);
        return context.inputError(msg(msg_mfsc_tar_table_errin) + QStringLiteral(": ") + error);
    }
    if ((status = RequireSettingsPassword(context)) != ExitOk || (status = OpenSensor(context)) != ExitOk)
        return status;
    context.host.StatMsg(StatInfo, msg(msg_mfsc_tar_table_writing));
    if (!writeRows(context, rows))
        return ExitSensor;
    context.host.StatMsg(StatSuccess, msg(msg_mfsc_tar_table_writeok));
    showRows(context, rows);
    return ExitOk;
}

int clearTable(CliContext &context) {
    int status = ExitOk;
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
    if (!result.ok())
        return context.inputError(result.error);
    QString error;
    if (!writeTareFile(parsed.path, result.table, &error))
        return fileError(context, error);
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
    return context.usageError(kName, QStringLiteral("bad arguments"));
}

} // namespace orsa::cli
