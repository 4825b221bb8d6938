// profile save|apply: a sensor's settings and tare table to a file, and from it into a sensor.

#include "CliArgs.h"
#include "CliCommands.h"
#include "CliContext.h"
#include "Session.h"
#include "catalog/uresstr.h"
#include "files/WholeFile.h"
#include "service/ProfileApply.h"

#include <QCoreApplication>

namespace orsa::cli {

namespace {

const QString kName = QStringLiteral("profile");

void showProgress(CliContext &context, int done, int total) {
    // Shown on a terminal only, as "3/30" for example; JSON output keeps nothing of it.
    context.output.progress(QStringLiteral("%1/%2").arg(done).arg(total));
}

int saveProfile(CliContext &context, const QString &path) {
    // A place that cannot be written costs no transfer.
    if (const Outcome place = CanCreateFile(path); !place)
        return context.fileError(msg(msg_mfsc_log_save_err), path, place.error);
    if (const int status = OpenSensor(context); status != ExitOk)
        return status;
    TDUT &dut = context.dut;
    SensorSetup setup;
    if (!dut.ReadSerialNumber() || ReadSensorSetup(dut, setup) != SensorOutcome::Done)
        return ExitSensor;
    if (const Outcome saved = SaveProfile(path, ProfileOf(dut, setup.table)); !saved)
        return context.fileError(msg(msg_mfsc_log_save_err), path, saved.error);
    context.host.StatMsg(StatSuccess, msg(msg_prof_save_ok));
    context.output.value(QStringLiteral("rows"), setup.table.size());
    return ExitOk;
}

int applyProfile(CliContext &context, const QString &path, bool withAddress, bool force) {
    const Loaded<SensorProfile> profile = LoadProfile(path);
    if (!profile)
        return profile.contentFault
                   ? context.inputError(msg(msg_prof_file_err) + QStringLiteral(": ") + profile.error)
                   : context.fileError(msg(msg_prof_file_err), path, profile.error);
    int status = ExitOk;
    if ((status = RequireSettingsPassword(context)) != ExitOk || (status = OpenSensor(context)) != ExitOk)
        return status;
    SensorSetup setup;
    if (ReadSensorSetup(context.dut, setup) != SensorOutcome::Done)
        return ExitSensor;
    // Two sensors on one address answer together, garbled: neither could be reached to undo it.
    if (ProfileMovesAddress(*profile, setup, withAddress) && !force &&
        AddressAnswers(context.dut, *profile->address))
        return context.inputError(msg(msg_prof_addr_taken) + QString::number(*profile->address) +
                                  QStringLiteral(" (--force)"));
    for (const ProfileChange &change : ProfileChanges(*profile, setup, withAddress))
        context.output.resultLine(QStringLiteral("changes"), change.line());
    const SensorOutcome applied =
        ApplyProfile(context.dut, *profile, setup, withAddress,
                     [&context](int done, int total) { showProgress(context, done, total); });
    if (applied == SensorOutcome::Nothing)
        context.host.StatMsg(StatInfo, msg(msg_prof_same));
    else if (applied == SensorOutcome::Done)
        context.host.StatMsg(StatSuccess, msg(msg_prof_apply_ok));
    else
        return ExitSensor; // the refusal or the failed write was reported
    return ExitOk;
}

} // namespace

int RunProfile(CliContext &context, const QStringList &arguments) {
    QStringList args = arguments;
    const bool withAddress = args.removeAll(QStringLiteral("--with-address")) > 0;
    const bool force = args.removeAll(QStringLiteral("--force")) > 0;
    const QString action = args.value(0);
    if (action == QLatin1String("save") && args.size() == 2 && !withAddress && !force)
        return saveProfile(context, args[1]);
    if (action == QLatin1String("apply") && args.size() == 2 && (withAddress || !force))
        return applyProfile(context, args[1], withAddress, force);
    return context.usageError(kName, QCoreApplication::translate("CliUsage", "неверные аргументы"));
}

} // namespace orsa::cli
