#include "CliOptions.h"

#include "CliArgs.h"
#include "codec/SensorDefaults.h"
#include "serial/PortFault.h"
#include "settings/FormSettings.h"
#ifdef ORSA_HAVE_HISTORY
#include "history/HistorySettings.h"
#endif

#include <QCommandLineParser>
#include <QLocale>

namespace orsa::cli {

namespace {

QCommandLineOption valueOption(const char *name) {
    // The non-empty third argument, the value name, is what makes the parser expect a value after
    // the option; the empty second one is the help description.
    return QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value"));
}

// The options that shape the output, first: a later error is then reported in the language and
// the form asked for.
QString applyOutputOptions(const QCommandLineParser &parser, GlobalOptions &options) {
    options.json = parser.isSet(QStringLiteral("json"));
    options.verbose = parser.isSet(QStringLiteral("verbose"));
    // Without --lang the tool speaks the system's language, as the window does on its first start.
    if (!parser.isSet(QStringLiteral("lang"))) {
        options.lang = StartLang(QString(), QLocale::system().uiLanguages()).toLower();
        return {};
    }
    const QString lang = parser.value(QStringLiteral("lang"));
    if (lang != QLatin1String("ru") && lang != QLatin1String("en"))
        return QStringLiteral("--lang must be ru or en");
    options.lang = lang;
    return {};
}

// Applies the option values; returns an error text or nothing.
QString applyOptions(const QCommandLineParser &parser, GlobalOptions &options) {
    if (parser.isSet(QStringLiteral("port"))) {
        options.ports = parser.values(QStringLiteral("port"));
        for (const QString &port : options.ports)
            if (port.isEmpty() || options.ports.count(port) > 1)
                return QStringLiteral("--port %1 given twice or empty").arg(port);
        // Two names of one device (a link and its target) would drive one line from two threads.
        for (qsizetype i = 0; i < options.ports.size(); ++i)
            for (qsizetype j = 0; j < i; ++j)
                if (const QString device = PortDevicePath(options.ports[i]);
                    device == PortDevicePath(options.ports[j]))
                    return QStringLiteral("--port %1 and --port %2 are one port (%3)")
                        .arg(options.ports[j], options.ports[i], device);
    }
    options.port = options.ports.value(0);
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
    if (parser.isSet(QStringLiteral("engineer")))
        options.engineer = parser.value(QStringLiteral("engineer")).trimmed();
    if (parser.isSet(QStringLiteral("history")))
        options.historyUrl = parser.value(QStringLiteral("history")).trimmed();
    options.fast = parser.isSet(QStringLiteral("fast"));
    if (parser.isSet(QStringLiteral("turnaround"))) {
        const auto turnaround =
            ParseNumber(parser.value(QStringLiteral("turnaround")), kMinTurnaroundMs, 1000);
        if (!turnaround)
            return QStringLiteral("--turnaround must be %1..1000 (milliseconds)").arg(kMinTurnaroundMs);
        if (!options.fast)
            return QStringLiteral("--turnaround applies to the fast exchange only: give --fast too");
        options.turnaroundMs = int(*turnaround);
    }
    return {};
}

} // namespace

ParsedCommandLine ParseCommandLine(const QStringList &arguments, GlobalOptions &options) {
    ParsedCommandLine parsed;
    if (const QString port = qEnvironmentVariable("ORSA_PORT"); !port.isEmpty())
        options.ports = QStringList{port};
    options.password = CurrentSensorDefaults().factoryPassword;
#ifdef ORSA_HAVE_HISTORY
    const HistorySettings history = LoadHistorySettings(QString::fromLatin1(kFormIniName));
    options.engineer = history.engineer;
    options.historyUrl = history.url;
#endif

    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({valueOption("port"), valueOption("speed"), valueOption("address"),
                       valueOption("password"), valueOption("lang"), valueOption("turnaround"),
                       valueOption("engineer"), valueOption("history"),
                       QCommandLineOption(QStringLiteral("fast")), QCommandLineOption(QStringLiteral("json")),
                       QCommandLineOption(QStringLiteral("verbose")),
                       QCommandLineOption(QStringList{QStringLiteral("help"), QStringLiteral("h")}),
                       QCommandLineOption(QStringLiteral("version"))});
    const bool understood = parser.parse(QStringList{QStringLiteral("orsa-cli")} + arguments);
    parsed.error = applyOutputOptions(parser, options);
    if (!understood) {
        parsed.error = parser.errorText();
        return parsed;
    }
    if (parsed.error.isEmpty())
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
