#pragma once

// The global options of orsa-cli and the command they precede.

#include "CliContext.h"

#include <QStringList>

namespace orsa::cli {

struct ParsedCommandLine {
    bool help = false;
    bool version = false;
    QString error; // set: bad usage
    QString command;
    QStringList args;
};

// Parses the arguments after the program name into options (defaults: the factory password,
// $ORSA_PORT) and the command with its own arguments. --port may be given several times; options.port
// is then the first.
ParsedCommandLine ParseCommandLine(const QStringList &arguments, GlobalOptions &options);

} // namespace orsa::cli
