#include "PortSessions.h"

#include "CliCommands.h"
#include "CliContext.h"
#include "HistoryHook.h"
#include "PortLogText.h"
#include "Session.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <algorithm>
#include <memory>
#include <vector>

namespace orsa::cli {

namespace {

struct PortRun {
    QString port;
    int status = ExitOk;
    QJsonObject json;
};

// The command on one port of several, in a context of its own made on the calling thread.
void runTagged(const CliCommand &command, const GlobalOptions &options, const QStringList &args,
               PortRun &run) {
    CliContext context;
    context.options = options;
    context.options.port = run.port;
    context.output.setJson(options.json);
    context.output.setPort(run.port);
    run.status = RunOnPort(context, command, args);
    if (options.json)
        run.json = context.output.result(command.name, run.status);
    else
        context.output.finish(command.name, run.status);
}

// Puts the link on the fast exchange when asked; its fallback is told like any other status.
void useFastExchange(CliContext &context) {
    if (!context.options.fast)
        return;
    PortAccess &port = context.link.port();
    port.setTiming(port.timing().fast(context.options.turnaroundMs));
    context.link.setFallbackNotice([&context](const QString &text) { context.host.StatMsg(StatInfo, text); });
}

} // namespace

int RunOnPort(CliContext &context, const CliCommand &command, const QStringList &args) {
    context.host.password = context.options.password;
    InstallHistory(context);
    useFastExchange(context);
    if (context.options.verbose)
        QObject::connect(&context.link.port().log(), &PortLog::line,
                         [&context](const QString &line) { context.output.printErr(PortLogLineText(line)); });
    const int status = command.run(context, args);
    CloseSensor(context);
    // The sensor object keeps quiet about a plain refusal; a terminal should not.
    if (status == ExitSensor && context.host.errorsReported() == 0)
        context.host.StatMsg(StatError, QStringLiteral("orsa-cli: ") +
                                            QCoreApplication::translate("CliRun", "датчик отклонил команду"));
    return status;
}

int RunOnPorts(const CliCommand &command, const GlobalOptions &options, const QStringList &args) {
    std::vector<PortRun> runs;
    for (const QString &port : options.ports)
        runs.push_back({port, ExitOk, {}});
    // Each thread has its own event dispatcher, which its link's waits process; the links share
    // nothing.
    std::vector<std::unique_ptr<QThread>> threads;
    for (PortRun &run : runs) {
        threads.emplace_back(
            QThread::create([&command, &options, &args, &run] { runTagged(command, options, args, run); }));
        threads.back()->start();
    }
    for (const auto &thread : threads)
        thread->wait();
    int worst = ExitOk;
    QJsonArray results;
    for (const PortRun &run : runs) {
        worst = std::max(worst, run.status);
        results.append(run.json);
    }
    if (options.json)
        PrintOut(QString::fromUtf8(QJsonDocument(results).toJson(QJsonDocument::Compact)));
    return worst;
}

} // namespace orsa::cli
