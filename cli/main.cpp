// orsa-cli: the sensor operations of the configurator from a terminal, for scripts and service
// benches.

#include "CliCommands.h"
#include "CliContext.h"
#include "CliOptions.h"
#include "Session.h"
#include "serial/PortLog.h"
#include "ui/AppVersion.h"
#include "ui/LanguageSwitch.h"

#include <QCoreApplication>

using namespace orsa;
using namespace orsa::cli;

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orsa-cli"));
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
    if (!parsed.error.isEmpty())
        return context.usageError(parsed.command, parsed.error);
    const CliCommand *command = FindCommand(parsed.command);
    if (!command)
        return context.usageError(QString(), parsed.command.isEmpty()
                                                 ? QStringLiteral("no command")
                                                 : QStringLiteral("unknown command ") + parsed.command);
    if (context.options.lang != QLatin1String(kBuiltInLanguage) && !switchLanguage(context.options.lang))
        PrintErr(QStringLiteral("orsa-cli: no usable catalogue for --lang %1, messages stay Russian: %2")
                     .arg(context.options.lang, languageProblems().join(QStringLiteral("; "))));
    context.output.setJson(context.options.json);
    context.host.password = context.options.password;
    if (context.options.verbose)
        QObject::connect(&PortLog::instance(), &PortLog::line, [](const QString &line) { PrintErr(line); });
    const int status = command->run(context, parsed.args);
    CloseSensor();
    // The sensor object keeps quiet about a plain refusal; a terminal should not.
    if (status == ExitSensor && context.host.errorsReported() == 0)
        PrintErr(QStringLiteral("orsa-cli: the sensor refused the command"));
    return context.output.finish(command->name, status);
}
