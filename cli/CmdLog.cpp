// log: the sensor's change log, printed or saved.

#include "CliArgs.h"
#include "CliCommands.h"
#include "CliContext.h"
#include "LogRecordJson.h"
#include "Session.h"
#include "catalog/uresstr.h"
#include "files/TextLines.h"
#include "files/WholeFile.h"
#include "lang/DecimalText.h"
#include "protocol/ChangeLogLoad.h"

#include <QCoreApplication>

namespace orsa::cli {

int RunLog(CliContext &context, const QStringList &arguments) {
    const QString name = QStringLiteral("log");
    QStringList args = arguments;
    std::optional<QString> outPath;
    if (!TakeOption(args, QStringLiteral("--out"), outPath) || !args.isEmpty())
        return context.usageError(name, QCoreApplication::translate("CliUsage", "неверные аргументы"));
    // The place is tried first, so that one that cannot be written costs no transfer.
    if (const Outcome place = outPath ? CanCreateFile(*outPath) : Outcome::success(); !place)
        return context.fileError(msg(msg_mfsc_log_save_err), *outPath, place.error);
    if (const int status = OpenSensor(context); status != ExitOk)
        return status;

    CliHost &host = context.host;
    CliOutput &out = context.output;
    host.StatMsg(StatInfo, msg(msg_mfsc_getting_log));
    // The text as the log window shows it, kept until the load has ended: a log cut short is no
    // result, neither on standard output nor over a file saved before. In JSON the summary and the
    // records as fields.
    QStringList lines;
    const auto progress = [&](int done, int total) {
        out.progress(QStringLiteral("%1/%2").arg(done).arg(total));
        out.append(QStringLiteral("records"), LogRecordJson(done, context.dut.LastLogRecord()));
    };
    // The work time's hours with the decimal sign of the language the tool speaks.
    const SensorOutcome result = LoadChangeLog(
        context.dut, [&lines](const QString &line) { lines << line; }, progress, LanguageLocale());
    if (result == SensorOutcome::Failed || result == SensorOutcome::Partial)
        return ExitSensor; // the sensor object has said why
    if (result == SensorOutcome::Nothing)
        host.StatMsg(StatInfo, msg(msg_mfsc_log_empty));
    host.StatMsg(StatInfo, msg(msg_mfsc_log_rdfin));
    if (out.json())
        out.value(QStringLiteral("summary"),
                  LogSummaryJson(
                      LogSummary{context.dut.PowerOnCount, context.dut.ChangeCount, context.dut.WorkTime}));
    if (outPath) {
        if (const Outcome saved = SaveTextLines(*outPath, lines); !saved)
            return context.fileError(msg(msg_mfsc_log_save_err), *outPath, saved.error);
        host.StatMsg(StatSuccess, msg(msg_mfsc_log_save_ok));
    } else if (!out.json()) {
        for (const QString &line : std::as_const(lines))
            out.line(QStringLiteral("lines"), line);
    }
    return ExitOk;
}

} // namespace orsa::cli
