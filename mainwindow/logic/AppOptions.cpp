/*
 * Turns the argument list into a CommandLine: an outcome for the caller to act on, a text to print
 * where there is one, and the options. Nothing here prints or exits, because parse() only records
 * an error, whereas QCommandLineParser::process() would end the program. The option objects are
 * filled in before parsing and serve afterwards as the keys for looking up what was set.
 */
#include "AppOptions.h"

#include "catalog/AppVersion.h"

#include <QCommandLineParser>

namespace orsa {

namespace {

// addOption() stores a copy of the option, so the value name and descriptions have to be set
// before it.
void describe(QCommandLineParser &parser, QCommandLineOption &port, QCommandLineOption &service,
              QCommandLineOption &printCaptions) {
    parser.setApplicationDescription(
        QStringLiteral("Configurator of ORSA fuel-level sensors on a serial line."));
    // The value name is what makes the option take a value; without it the NAME in "--port NAME"
    // would count as a positional argument and end in an error.
    port.setValueName(QStringLiteral("NAME"));
    port.setDescription(QStringLiteral("Adds a port the system does not list, e.g. a pseudo-terminal; "
                                       "repeatable. The first is preselected in the search dialog."));
    service.setDescription(QStringLiteral("Service mode for production and support staff: offers the "
                                          "technological page, two-sensor logging and the port log."));
    printCaptions.setDescription(QStringLiteral("Starts the main window off screen, prints its captions in "
                                                "the language it starts in (the one stored in Form.ini, "
                                                "else the desktop's) and the catalogue they came from, "
                                                "and exits."));
    parser.addOption(port);
    parser.addOption(service);
    parser.addOption(printCaptions);
}

} // namespace

CommandLine ParseCommandLine(const QStringList &arguments) {
    QCommandLineParser parser;
    QCommandLineOption port(QStringList{QStringLiteral("port")});
    QCommandLineOption service(QStringList{QStringLiteral("service")});
    QCommandLineOption printCaptions(QStringList{QStringLiteral("print-captions")});
    describe(parser, port, service, printCaptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();

    CommandLine result;
    // The first case that holds wins: an unknown option beats --help, and --help beats --version.
    if (!parser.parse(arguments)) {
        result.outcome = CommandLine::Error;
        result.text = parser.errorText();
    } else if (!parser.positionalArguments().isEmpty()) {
        result.outcome = CommandLine::Error;
        result.text = QStringLiteral("Unexpected argument: ") + parser.positionalArguments().first();
    } else if (parser.isSet(help)) {
        result.outcome = CommandLine::ShowHelp;
        result.text = parser.helpText();
    } else if (parser.isSet(version)) {
        result.outcome = CommandLine::ShowVersion;
        result.text = QStringLiteral("orsa-configurator ") + QLatin1String(kAppVersionText);
    }
    // Filled for every outcome. values() keeps the order given, so "--port A --port B" yields A,
    // B, and A is preselected.
    result.options.ports = parser.values(port);
    result.options.service = parser.isSet(service);
    result.options.printCaptions = parser.isSet(printCaptions);
    return result;
}

} // namespace orsa
