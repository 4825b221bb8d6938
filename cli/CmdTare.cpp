// tare read|write|clear|use: the sensor's tare table.

#include "CliArgs.h"
#include "CliCommands.h"
#include "CliContext.h"
#include "Session.h"
#include "TareFile.h"
#include "protocol/UDUTCmd.h"
#include "ui/uresstr.h"

#include <QJsonArray>

namespace orsa::cli {

namespace {

const QString kName = QStringLiteral("tare");

int groupsFor(int rows) {
    return (rows + kRowsPerGroup - 1) / kRowsPerGroup;
}

// Whether the file's type can be read or written; otherwise a usage error's status in status.
bool knownType(CliContext &context, const QString &path, bool forWriting, int &status) {
    if (forWriting ? CanWriteTareFile(path) : CanReadTareFile(path))
        return true;
    status = context.usageError(kName, QStringLiteral("unknown table file type; known: ") +
                                           TareFileTypes(forWriting));
    return false;
}

int fileError(CliContext &context, const QString &detail) {
    PrintErr(detail);
    return context.inputError(msg(msg_mfsc_log_save_err));
}

void showRows(CliContext &context, const QList<TableRow> &rows) {
    context.output.value(QStringLiteral("rows"), rows.size());
    for (const TableRow &row : rows)
        context.output.append(QStringLiteral("table"), QJsonArray{row.Volume, row.Value});
}

int readTable(CliContext &context, const QString &path) {
    int status = ExitOk;
    if (!knownType(context, path, true, status))
        return status;
    if ((status = OpenSensor(context)) != ExitOk)
        return status;
    TDUT &dut = DUT();
    if (!dut.ReadCalibState())
        return ExitSensor;
    const int count = std::min<int>(dut.TableRows, kTableRows);
    if (count == 0) {
        context.host.StatMsg(StatError, msg(msg_mfsc_tar_table_notexist));
        return ExitSensor;
    }
    context.host.StatMsg(StatInfo, msg(msg_mfsc_tar_table_loading));
    QList<TableRow> rows;
    for (int group = 0; group < groupsFor(count); ++group) {
        const int first = group * kRowsPerGroup;
        if (!dut.ReadTableRows(uint8_t(first)))
            return ExitSensor;
        for (int k = first; k < first + kRowsPerGroup; ++k)
            if (dut.Table[std::size_t(k)].Volume < kEmptyRowVolume)
                rows.append(dut.Table[std::size_t(k)]);
    }
    QString error;
    if (!WriteTareRows(path, rows, error))
        return fileError(context, error);
    context.host.StatMsg(StatSuccess, msg(msg_mfsc_tar_table_loadok));
    showRows(context, rows);
    return ExitOk;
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
        PrintErr(error);
        return context.inputError(msg(msg_mfsc_tar_table_errin));
    }
    if ((status = RequireSettingsPassword(context)) != ExitOk || (status = OpenSensor(context)) != ExitOk)
        return status;
    TDUT &dut = DUT();
    dut.Table.fill(TableRow{0xFFFF, 0xFFFF});
    std::copy(rows.cbegin(), rows.cend(), dut.Table.begin());
    context.host.StatMsg(StatInfo, msg(msg_mfsc_tar_table_writing));
    for (int group = 0; group < groupsFor(int(rows.size())); ++group)
        if (!dut.WriteTableRows(uint8_t(group * kRowsPerGroup)))
            return ExitSensor;
    if (!dut.CommitTable(uint8_t(rows.size())))
        return ExitSensor;
    context.host.StatMsg(StatSuccess, msg(msg_mfsc_tar_table_writeok));
    showRows(context, rows);
    return ExitOk;
}

int clearTable(CliContext &context) {
    int status = ExitOk;
    if ((status = RequireSettingsPassword(context)) != ExitOk || (status = OpenSensor(context)) != ExitOk)
        return status;
    if (!DUT().ClearTable())
        return ExitSensor;
    context.host.StatMsg(StatSuccess, msg(msg_mfsc_tartbl_emptyok));
    return ExitOk;
}

int useTable(CliContext &context, bool on) {
    int status = ExitOk;
    if ((status = RequireSettingsPassword(context)) != ExitOk || (status = OpenSensor(context)) != ExitOk)
        return status;
    if (!DUT().WriteUseTable(on))
        return ExitSensor;
    context.host.StatMsg(StatSuccess, msg(msg_mfsc_savesett_ok));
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
    if (action == QLatin1String("use") && args.size() == 2)
        if (const auto on = ParseOnOff(args[1]))
            return useTable(context, *on);
    return context.usageError(kName, QStringLiteral("bad arguments"));
}

} // namespace orsa::cli
