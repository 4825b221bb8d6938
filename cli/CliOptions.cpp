#include "CliOptions.h"

#include "CliArgs.h"
#include "codec/SensorDefaults.h"
#include "serial/PortFault.h"
#include "settings/FormSettings.h"
#ifdef ORSA_HAVE_HISTORY
#include "history/HistorySettings.h"
#endif

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>

namespace orsa::cli {

namespace {

QCommandLineOption valueOption(const char *name) {
    return QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value"));
}

const char *const kValueOptions[] = {"port", "speed",      "address",  "password",
                                     "lang", "turnaround", "engineer", "history"};

// The parser's two faults in the run's language: an option it does not know, and a value option at
// the end of the line without its value (Qt's own text for anything else).
QString parseError(const QCommandLineParser &parser, const QStringList &arguments) {
    if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty())
        return QCoreApplication::translate("CliUsage", "неизвестный параметр --%1").arg(unknown.first());
    if (!arguments.isEmpty()) {
        const QString &last = arguments.last();
        for (const char *name : kValueOptions)
            if (last == QLatin1String("--") + QLatin1String(name) ||
                last == QLatin1String("-") + QLatin1String(name))
                return QCoreApplication::translate("CliUsage", "у --%1 нет значения")
                    .arg(QLatin1String(name));
    }
    return parser.errorText();
}

// The options that shape the output, first: a later error is then reported in the language and
// the form asked for.
QString applyOutputOptions(const QCommandLineParser &parser, GlobalOptions &options) {
    options.json = parser.isSet(QStringLiteral("json"));
    options.verbose = parser.isSet(QStringLiteral("verbose"));
    // Without --lang the tool speaks the system's language, as the window does on its first start;
    // so does the reason for a --lang it does not know.
    options.lang = StartLang(QString(), QLocale::system().uiLanguages()).toLower();
    if (!parser.isSet(QStringLiteral("lang")))
        return {};
    const QString lang = parser.value(QStringLiteral("lang"));
    if (lang != QLatin1String("ru") && lang != QLatin1String("en"))
        return QCoreApplication::translate("CliUsage", "--lang должен быть ru или en");
    options.lang = lang;
    return {};
}

// Applies the option values; returns an error text or nothing.
QString applyOptions(const QCommandLineParser &parser, GlobalOptions &options) {
    if (parser.isSet(QStringLiteral("port"))) {
        options.ports = parser.values(QStringLiteral("port"));
        for (const QString &port : options.ports)
            if (port.isEmpty() || options.ports.count(port) > 1)
                return QCoreApplication::translate("CliUsage", "--port %1 указан дважды или пуст").arg(port);
        // Two names of one device (a link and its target) would drive one line from two threads.
        for (qsizetype i = 0; i < options.ports.size(); ++i)
            for (qsizetype j = 0; j < i; ++j)
                if (const QString device = PortDevicePath(options.ports[i]);
                    device == PortDevicePath(options.ports[j]))
                    return QCoreApplication::translate("CliUsage",
                                                       "--port %1 и --port %2 - один и тот же порт (%3)")
                        .arg(options.ports[j], options.ports[i], device);
    }
    options.port = options.ports.value(0);
    if (parser.isSet(QStringLiteral("speed"))) {
        const auto speed = ParseSpeed(parser.value(QStringLiteral("speed")));
        if (!speed)
            return QCoreApplication::translate("CliUsage",
                                               "--speed должен быть 9600, 19200, 38400, 57600 или 115200");
        options.speed = *speed;
    }
    if (parser.isSet(QStringLiteral("address"))) {
        const auto address = ParseNumber(parser.value(QStringLiteral("address")), 0, 255);
        if (!address)
            return QCoreApplication::translate("CliUsage", "--address должен быть 0..255");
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
            return QCoreApplication::translate("CliUsage", "--turnaround должен быть %1..1000 (миллисекунд)")
                .arg(kMinTurnaroundMs);
        if (!options.fast)
            return QCoreApplication::translate(
                "CliUsage", "--turnaround действует только при быстром обмене: укажите и --fast");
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
    for (const char *name : kValueOptions)
        parser.addOption(valueOption(name));
    parser.addOptions({QCommandLineOption(QStringLiteral("fast")), QCommandLineOption(QStringLiteral("json")),
                       QCommandLineOption(QStringLiteral("verbose")),
                       QCommandLineOption(QStringList{QStringLiteral("help"), QStringLiteral("h")}),
                       QCommandLineOption(QStringLiteral("version"))});
    const bool understood = parser.parse(QStringList{QStringLiteral("orsa-cli")} + arguments);
    parsed.error = applyOutputOptions(parser, options);
    if (!understood) {
        parsed.error = parseError(parser, arguments);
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
