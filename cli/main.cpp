// orsa-cli: the sensor operations of the configurator from a terminal, for scripts and service
// benches.

#include "CliCommands.h"
#include "CliContext.h"
#include "CliOptions.h"
#include "HistoryHook.h"
#include "PortSessions.h"
#include "catalog/AppVersion.h"
#include "codec/SensorOverrides.h"
#include "lang/LanguageSwitch.h"
#include "serial/QuitSignals.h"
#include "settings/FormSettings.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <memory>

using namespace orsa;
using namespace orsa::cli;

namespace {

QtMessageHandler g_qtHandler = nullptr;

// Qt's own warnings ("QStandardPaths: XDG_RUNTIME_DIR not set", font notes of the passport's painter)
// say nothing a user of the tool can act on, and would mix with its messages on standard error: they
// are shown with --verbose only, which is read from the arguments before Qt starts and speaks.
void quietQtMessages(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        g_qtHandler(type, context, text);
}

void keepQtQuietUnlessVerbose(int argc, char **argv) {
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--verbose") == 0 || qstrcmp(argv[i], "-verbose") == 0)
            return;
    g_qtHandler = qInstallMessageHandler(quietQtMessages);
}

// The language goes first, so that every message of the run is in it, usage errors included.
void applyLanguage(CliContext &context) {
    if (context.options.lang == QLatin1String(kBuiltInLanguage) || switchLanguage(context.options.lang))
        return;
    context.output.message(
        MessageInfo, QStringLiteral("orsa-cli: no usable catalogue for --lang %1, messages stay Russian: %2")
                         .arg(context.options.lang, languageProblems().join(QStringLiteral("; "))));
}

// The command line's own faults, before any port is taken: ExitOk when the command can run.
int checkCommand(CliContext &context, const ParsedCommandLine &parsed) {
    if (!parsed.error.isEmpty())
        return context.usageError(parsed.command, parsed.error);
    if (!FindCommand(parsed.command))
        return context.usageError(QString(), parsed.command.isEmpty()
                                                 ? QStringLiteral("no command")
                                                 : QStringLiteral("unknown command ") + parsed.command);
    return ExitOk;
}

// Only the passport is painted: a painter's fonts need Qt Gui, which the other commands go without.
// The tool shows no window, so Qt Gui runs without a display.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv) {
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "passport") == 0) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            return std::make_unique<QGuiApplication>(argc, argv);
        }
    return std::make_unique<QCoreApplication>(argc, argv);
}

// A run that a signal ended, told as such: the port was closed on the way out, so its lock is gone.
int endedBySignal(CliContext &context, int status) {
    if (QuitSignal() == 0)
        return status;
    context.output.message(MessageError, QStringLiteral("orsa-cli: ") +
                                             QCoreApplication::translate("CliRun", "остановлено сигналом %1")
                                                 .arg(QLatin1String(QuitSignalName())));
    return QuitSignalStatus();
}

// The command line's command, run: its exit status.
int run(CliContext &context, const ParsedCommandLine &parsed, const QString &iniPath,
        const QStringList &refusedOverrides) {
    context.output.setJson(context.options.json);
    applyLanguage(context);
    if (parsed.help) {
        PrintOut(HelpText());
        return ExitOk;
    }
    if (parsed.version) {
        PrintOut(QStringLiteral("orsa-cli %1").arg(QLatin1String(kAppVersionText)));
        return ExitOk;
    }
    for (const QString &key : refusedOverrides)
        context.output.message(MessageInfo, SensorOverrideProblemText(key, iniPath, CurrentSensorDefaults()));
    if (const int status = checkCommand(context, parsed); status != ExitOk)
        return context.output.finish(parsed.command, status);
    const CliCommand &command = *FindCommand(parsed.command);
    StartHistory(context, command);
    if (command.perPort && context.options.ports.size() > 1)
        return endedBySignal(context, RunOnPorts(command, context.options, parsed.args));
    const int status = RunOnPort(context, command, parsed.args);
    return context.output.finish(parsed.command, endedBySignal(context, status));
}

// Output that did not reach its reader is a failed run, whatever the command did: a script would
// take a cut-off result for the whole one.
int checkOutput(int status) {
    const QString fault = StandardOutputFault();
    if (fault.isEmpty())
        return status;
    PrintErr(QStringLiteral("orsa-cli: ") +
             QCoreApplication::translate("CliRun", "не удалось записать в стандартный вывод: %1").arg(fault));
    return std::max(status, int(ExitSensor));
}

} // namespace

int main(int argc, char **argv) {
    HoldStandardStreams();
    keepQtQuietUnlessVerbose(argc, argv);
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    // SIGTERM and Ctrl+C end the command at its next port call, and the port is closed on the way.
    InstallQuitSignals();
    QCoreApplication::setApplicationName(QStringLiteral("orsa-cli"));
    // A site's factory password and restart code, as the configurator takes them.
    const QString iniPath = QString::fromLatin1(kFormIniName);
    const QStringList refusedOverrides = ApplySensorOverrides(CurrentSensorDefaults(), iniPath);
    CliContext context;
    const ParsedCommandLine parsed = ParseCommandLine(QCoreApplication::arguments().mid(1), context.options);
    return checkOutput(run(context, parsed, iniPath, refusedOverrides));
}
