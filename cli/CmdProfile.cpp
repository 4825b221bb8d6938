// profile save|apply: a sensor's settings and tare table to a file, and from it into a sensor.

#include "CliArgs.h"
#include "CliCommands.h"
#include "CliContext.h"
#include "Session.h"
#include "catalog/uresstr.h"
#include "files/WholeFile.h"
#include "service/ProfileApply.h"

namespace orsa::cli {

namespace {

const QString kName = QStringLiteral("profile");

void showProgress(CliContext &context, int done, int total) {
    context.output.progress(QStringLiteral("%1/%2").arg(done).arg(total));
}

int saveProfile(CliContext &context, const QString &path) {
    // A place that cannot be written costs no transfer.
    if (QString why; !CanCreateFile(path, why))
        return context.inputError(msg(msg_mfsc_log_save_err) + QStringLiteral(": ") + why);
    if (const int status = OpenSensor(context); status != ExitOk)
        return status;
    TDUT &dut = context.dut;
    SensorSetup setup;
    if (!dut.ReadSerialNumber() || !ReadSensorSetup(dut, setup))
        return ExitSensor;
    QString error;
    if (!SaveProfile(path, ProfileOf(dut, setup.table), error))
        return context.inputError(msg(msg_mfsc_log_save_err) + QStringLiteral(": ") + error);
    context.host.StatMsg(StatSuccess, msg(msg_prof_save_ok));
    context.output.value(QStringLiteral("rows"), setup.table.size());
    return ExitOk;
}

int applyProfile(CliContext &context, const QString &path, bool withAddress) {
    QString error;
    const std::optional<SensorProfile> profile = LoadProfile(path, error);
    if (!profile)
        return context.inputError(msg(msg_prof_file_err) + QStringLiteral(": ") + error);
    int status = ExitOk;
    if ((status = RequireSettingsPassword(context)) != ExitOk || (status = OpenSensor(context)) != ExitOk)
        return status;
    SensorSetup setup;
    if (!ReadSensorSetup(context.dut, setup))
        return ExitSensor;
    for (const ProfileChange &change : ProfileChanges(*profile, setup, withAddress))
        context.output.line(QStringLiteral("changes"), change.line());
    switch (ApplyProfile(context.dut, *profile, setup, withAddress,
                         [&context](int done, int total) { showProgress(context, done, total); })) {
    case ApplyResult::Unchanged:
        context.host.StatMsg(StatInfo, msg(msg_prof_same));
        return ExitOk;
    case ApplyResult::Applied:
        context.host.StatMsg(StatSuccess, msg(msg_prof_apply_ok));
        return ExitOk;
    case ApplyResult::Refused:
    case ApplyResult::Failed:
        break;
    }
    return ExitSensor;
}

} // namespace

int RunProfile(CliContext &context, const QStringList &arguments) {
    QStringList args = arguments;
    const bool withAddress = args.removeAll(QStringLiteral("--with-address")) > 0;
    const QString action = args.value(0);
    if (action == QLatin1String("save") && args.size() == 2 && !withAddress)
        return saveProfile(context, args[1]);
    if (action == QLatin1String("apply") && args.size() == 2)
        return applyProfile(context, args[1], withAddress);
    return context.usageError(kName, QStringLiteral("bad arguments"));
}

} // namespace orsa::cli
