#pragma once

// orsa-cli's side of the service history: the history opened once for the run, its recorder
// installed on the sensor object of every port, and the history command that reads it.

namespace orsa::cli {

struct CliCommand;
struct CliContext;

// Before a command that talks to a sensor: opens the history named by the options (the local file,
// or the shared server with the local file as its fall-back) and keeps its recorder in
// context.options. What opening had to say goes to standard error; a history that cannot be opened
// is told and the command runs without it.
void StartHistory(CliContext &context, const CliCommand &command);

// Makes the context's sensor object record to the run's history, if there is one.
void InstallHistory(CliContext &context);

} // namespace orsa::cli
