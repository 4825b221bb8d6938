// passport: the sensor's passport as a PDF file.

#include "CliArgs.h"
#include "CliCommands.h"
#include "CliContext.h"
#include "Session.h"
#include "catalog/uresstr.h"
#include "files/WholeFile.h"
#include "service/print/PassportReport.h"

#include <QCoreApplication>

namespace orsa::cli {

namespace {

const QString kName = QStringLiteral("passport");

// Takes the free fields out of args; false when one is given without its text.
bool takeFields(QStringList &args, PassportFields &fields) {
    // TakeOption() removes each field and its text from args, which should leave the path alone.
    std::optional<QString> vehicle, tank, engineer;
    if (!TakeOption(args, QStringLiteral("--vehicle"), vehicle) ||
        !TakeOption(args, QStringLiteral("--tank"), tank) ||
        !TakeOption(args, QStringLiteral("--engineer"), engineer))
        return false;
    // Fields that were not given become empty strings, so they are optional.
    fields = {vehicle.value_or(QString()), tank.value_or(QString()), engineer.value_or(QString())};
    return true;
}

} // namespace

int RunPassport(CliContext &context, const QStringList &arguments) {
    QStringList args = arguments;
    PassportData data;
    if (!takeFields(args, data.fields) || args.size() != 1)
        return context.usageError(kName, QCoreApplication::translate("CliUsage", "неверные аргументы"));
    // The engineer who serves the sensor signs its passport: the name the history records under
    // (--engineer before the command, [History] Engineer) unless the passport is given another.
    if (data.fields.engineer.isEmpty())
        data.fields.engineer = context.options.engineer;
    if (!args[0].endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return context.usageError(kName, QCoreApplication::translate(
                                             "orsa-cli", "имя файла паспорта должно оканчиваться на .pdf: %1")
                                             .arg(args[0]));
    const QString path = args[0];
    // A place that cannot be written costs no transfer.
    if (const Outcome place = CanCreateFile(path); !place)
        return context.fileError(msg(msg_mfsc_log_save_err), path, place.error);
    if (const int status = OpenSensor(context); status != ExitOk)
        return status;
    if (ReadPassport(context.dut, data) != SensorOutcome::Done)
        return ExitSensor;
    if (const Outcome saved = savePassportPdf(path, data); !saved)
        return context.inputError(msg(msg_mfsc_log_save_err) + QStringLiteral(": ") + saved.error);
    context.host.StatMsg(StatSuccess, msg(msg_pass_saved));
    context.output.value(QStringLiteral("serialNumber"), qint64(data.serialNumber));
    context.output.value(QStringLiteral("rows"), data.table.size());
    return ExitOk;
}

} // namespace orsa::cli
