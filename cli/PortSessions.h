#pragma once

// Running a command on its port: on the one port given, or on several ports at once, each on a
// thread and a link of its own (a service bench with several adapters configures or flashes several
// sensors at once).

#include <QStringList>

namespace orsa::cli {

struct CliCommand;
struct CliContext;
struct GlobalOptions;

// Runs the command in the context (its port is context.options.port) and closes the port; the
// context's output is left to finish. Returns the exit status.
int RunOnPort(CliContext &context, const CliCommand &command, const QStringList &args);

// Runs the command on every port of options.ports in parallel, each in a context of its own whose
// lines begin with its port; with --json prints an array of one object per port. Returns the worst
// exit status.
int RunOnPorts(const CliCommand &command, const GlobalOptions &options, const QStringList &args);

} // namespace orsa::cli
