#include "CliOptions.h"

#include "CliArgs.h"
#include "protocol/SensorDefaults.h"

#include <QCommandLineParser>

namespace orsa::cli {

namespace {

QCommandLineOption valueOption(const char *name) {
    return QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value"));
}

// Applies the option values; returns an error text or nothing.
QString applyOptions(const QCommandLineParser &parser, GlobalOptions &options) {
    if (parser.isSet(QStringLiteral("port")))
        options.port = parser.value(QStringLiteral("port"));
    if (parser.isSet(QStringLiteral("speed"))) {
        const auto speed = ParseSpeed(parser.value(QStringLiteral("speed")));
        if (!speed)
            return QStringLiteral("--speed must be 9600, 19200, 38400, 57600 or 115200");
        options.speed = *speed;
    }
    if (parser.isSet(QStringLiteral("address"))) {
        const auto address = ParseNumber(parser.value(QStringLiteral("address")), 0, 255);
        if (!address)
            return QStringLiteral("--address must be 0..255");
        options.address = static_cast<uint8_t>(*address);
    }
    if (parser.isSet(QStringLiteral("password")))
        options.password = parser.value(QStringLiteral("password"));
    if (parser.isSet(QStringLiteral("lang"))) {
        options.lang = parser.value(QStringLiteral("lang"));
        if (options.lang != QLatin1String("ru") && options.lang != QLatin1String("en"))
            return QStringLiteral("--lang must be ru or en");
    }
    options.json = parser.isSet(QStringLiteral("json"));
    options.verbose = parser.isSet(QStringLiteral("verbose"));
    return {};
}

} // namespace

ParsedCommandLine ParseCommandLine(const QStringList &arguments, GlobalOptions &options) {
    ParsedCommandLine parsed;
    options.port = qEnvironmentVariable("ORSA_PORT");
    options.password = CurrentSensorDefaults().factoryPassword;

    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({valueOption("port"), valueOption("speed"), valueOption("address"),
                       valueOption("password"), valueOption("lang"),
                       QCommandLineOption(QStringLiteral("json")),
                       QCommandLineOption(QStringLiteral("verbose")),
                       QCommandLineOption(QStringList{QStringLiteral("help"), QStringLiteral("h")}),
                       QCommandLineOption(QStringLiteral("version"))});
    if (!parser.parse(QStringList{QStringLiteral("orsa-cli")} + arguments)) {
        parsed.error = parser.errorText();
        return parsed;
    }
    parsed.error = applyOptions(parser, options);
    parsed.help = parser.isSet(QStringLiteral("help"));
    parsed.version = parser.isSet(QStringLiteral("version"));
    QStringList positional = parser.positionalArguments();
    if (!positional.isEmpty())
        parsed.command = positional.takeFirst();
    parsed.args = positional;
    // "COMMAND --help" asks for help too.
    parsed.help = parsed.help || parsed.args.contains(QStringLiteral("--help"));
    return parsed;
}

} // namespace orsa::cli
