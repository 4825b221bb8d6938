#pragma once

// The commands of orsa-cli: name, synopsis, help text and the function that runs it. Each family
// of commands lives in a file of its own.

#include <QList>
#include <QString>
#include <QStringList>

namespace orsa::cli {

struct CliContext;

using CommandFunction = int (*)(CliContext &context, const QStringList &args);

struct CliCommand {
    QString name;
    QString synopsis;
    QString help;
    CommandFunction run;
    bool perPort = true; // runs once on each port given; false: once, whatever the ports
};

const QList<CliCommand> &Commands();
const CliCommand *FindCommand(const QString &name);
// The whole --help text: options, then every command.
QString HelpText();

int RunPorts(CliContext &context, const QStringList &args);
int RunSearch(CliContext &context, const QStringList &args);
int RunInfo(CliContext &context, const QStringList &args);
int RunLive(CliContext &context, const QStringList &args);
int RunSet(CliContext &context, const QStringList &args);
int RunCalibrate(CliContext &context, const QStringList &args);
int RunCalibrateManual(CliContext &context, const QStringList &args);
int RunTare(CliContext &context, const QStringList &args);
int RunProfile(CliContext &context, const QStringList &args);
int RunPassport(CliContext &context, const QStringList &args);
int RunHistory(CliContext &context, const QStringList &args);
int RunLog(CliContext &context, const QStringList &args);
int RunFirmware(CliContext &context, const QStringList &args);
int RunPassword(CliContext &context, const QStringList &args);
int RunRestart(CliContext &context, const QStringList &args);
int RunFactoryReset(CliContext &context, const QStringList &args);
int RunAnalog(CliContext &context, const QStringList &args);
int RunSerialNumber(CliContext &context, const QStringList &args);
int RunDelta(CliContext &context, const QStringList &args);

} // namespace orsa::cli
