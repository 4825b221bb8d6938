// orsa-cli: the sensor operations of the configurator from a terminal, for scripts and service
// benches.

#include "CliCommands.h"
#include "CliContext.h"
#include "CliOptions.h"
#include "PortLogText.h"
#include "Session.h"
#include "mainwindow/FormSettings.h"
#include "protocol/SensorOverrides.h"
#include "serial/PortLog.h"
#include "ui/AppVersion.h"
#include "ui/LanguageSwitch.h"

#include <QCoreApplication>

using namespace orsa;
using namespace orsa::cli;

namespace {

// The language goes first, so that every message of the run is in it, usage errors included.
void applyLanguage(CliContext &context) {
    if (context.options.lang == QLatin1String(kBuiltInLanguage) || switchLanguage(context.options.lang))
        return;
    context.output.message(
        MessageInfo, QStringLiteral("orsa-cli: no usable catalogue for --lang %1, messages stay Russian: %2")
                         .arg(context.options.lang, languageProblems().join(QStringLiteral("; "))));
}

int run(CliContext &context, const ParsedCommandLine &parsed) {
    if (!parsed.error.isEmpty())
        return context.usageError(parsed.command, parsed.error);
    const CliCommand *command = FindCommand(parsed.command);
    if (!command)
        return context.usageError(QString(), parsed.command.isEmpty()
                                                 ? QStringLiteral("no command")
                                                 : QStringLiteral("unknown command ") + parsed.command);
    context.host.password = context.options.password;
    if (context.options.verbose)
        QObject::connect(&PortLog::instance(), &PortLog::line,
                         [](const QString &line) { PrintErr(PortLogLineText(line)); });
    const int status = command->run(context, parsed.args);
    CloseSensor();
    // The sensor object keeps quiet about a plain refusal; a terminal should not.
    if (status == ExitSensor && context.host.errorsReported() == 0)
        context.host.StatMsg(StatError, QStringLiteral("orsa-cli: the sensor refused the command"));
    return status;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orsa-cli"));
    // A site's factory password and restart code, as the configurator takes them.
    ApplySensorOverrides(CurrentSensorDefaults(), QString::fromLatin1(kFormIniName));
    CliContext context;
    const ParsedCommandLine parsed = ParseCommandLine(QCoreApplication::arguments().mid(1), context.options);
    if (parsed.help) {
        PrintOut(HelpText());
        return ExitOk;
    }
    if (parsed.version) {
        PrintOut(QStringLiteral("orsa-cli %1").arg(QLatin1String(kAppVersionText)));
        return ExitOk;
    }
    context.output.setJson(context.options.json);
    applyLanguage(context);
    return context.output.finish(parsed.command, run(context, parsed));
}
