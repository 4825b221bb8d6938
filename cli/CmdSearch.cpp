// ports, search: what is on this PC and on a port.

#include "CliArgs.h"
#include "CliCommands.h"
#include "CliContext.h"
#include "catalog/uresstr.h"
#include "protocol/DeviceSearch.h"
#include "prototext/ProtocolTexts.h"
#include "serial/NetPortName.h"
#include "serial/PortFault.h"
#include "serial/URS232.h"

#include <QCoreApplication>
#include <QJsonObject>

namespace orsa::cli {

namespace {

// Both ends start as kBroadcastAddress, so a search without --range passes the broadcast address
// as start and stop instead of a span of sensor addresses.
struct Range {
    uint8_t start = kBroadcastAddress;
    uint8_t stop = kBroadcastAddress;
};

// "A-B" with both ends 0..254.
std::optional<Range> parseRange(const QString &text) {
    const QStringList ends = text.split(QLatin1Char('-'));
    // The split is made at every dash, so "5" (one part), "1-2-3" and "-1-5" (three parts each,
    // the first of "-1-5" empty) are all refused here.
    if (ends.size() != 2)
        return std::nullopt;
    const auto start = ParseNumber(ends[0], 0, 254);
    const auto stop = ParseNumber(ends[1], 0, 254);
    if (!start || !stop)
        return std::nullopt;
    // The limit of 254 lets both numbers fit uint8_t. The order of the ends is not checked here;
    // RunSearch does that, with an error of its own.
    return Range{uint8_t(*start), uint8_t(*stop)};
}

} // namespace

int RunPorts(CliContext &context, const QStringList &args) {
    if (!args.isEmpty())
        return context.usageError(QStringLiteral("ports"),
                                  QCoreApplication::translate("CliUsage", "у ports нет аргументов"));
    for (const QString &port : context.options.ports)
        AddExtraPortName(port);
    for (const QString &name : GetComPortList())
        context.output.line(QStringLiteral("ports"), name);
    return ExitOk;
}

int RunSearch(CliContext &context, const QStringList &arguments) {
    const QString name = QStringLiteral("search");
    QStringList args = arguments;
    std::optional<QString> rangeText;
    const bool quick = args.removeAll(QStringLiteral("--quick")) > 0;
    if (!TakeOption(args, QStringLiteral("--range"), rangeText) || !args.isEmpty())
        return context.usageError(name, QCoreApplication::translate("CliUsage", "неверные аргументы"));
    if (quick && !rangeText)
        return context.usageError(
            name, QCoreApplication::translate(
                      "CliUsage", "--quick действует только при поиске по диапазону: укажите --range A-B"));
    const SearchPace pace = quick ? SearchPace::Quick : SearchPace::Full;
    Range range;
    if (rangeText) {
        const auto parsed = parseRange(*rangeText);
        if (!parsed)
            return context.usageError(
                name, QCoreApplication::translate("CliUsage", "--range должен быть A-B, где A и B 0..254"));
        if (parsed->start > parsed->stop)
            return context.inputError(msg(msg_devsel_wrong_range));
        range = *parsed;
    }
    if (context.options.port.isEmpty())
        return context.usageError(
            name,
            QCoreApplication::translate("CliUsage", "порт не указан: укажите --port или задайте ORSA_PORT"));

    CliHost &host = context.host;
    host.StatMsg(StatInfo, msg(msg_devsel_searching));
    TDUT &probe = context.dut;
    const QString port = context.options.port;
    int steps = 0;
    const int total = SearchRequestCount(range.start, range.stop, pace, SearchSpeedCount(port));
    SearchHooks hooks;
    hooks.step = [&] { context.output.progress(QStringLiteral("%1/%2").arg(++steps).arg(total)); };
    hooks.skipped = [&](int requests) { steps += requests; };
    hooks.found = [&](const SearchResult &result, int number) {
        context.output.line(QStringLiteral("rows"),
                            SearchRowText(number, port, result.address, result.speed));
        context.output.append(QStringLiteral("sensors"),
                              QJsonObject{{QStringLiteral("address"), result.address},
                                          {QStringLiteral("speed"), qint64(result.speed)}});
    };
    if (PortSpeedIsFixed(port))
        host.StatMsg(StatInfo, msg(msg_net_search_one_speed).arg(context.options.speed));
    const SearchOutcome outcome =
        SearchSensors(probe, port, range.start, range.stop, hooks, pace, context.options.speed);
    if (outcome.portFailed) {
        host.StatMsg(StatError, PortFaultText(context.link.port().openFault(), port));
        return ExitSensor;
    }
    if (outcome.results.isEmpty()) {
        host.StatMsg(StatError,
                     msg(outcome.faultyReplies > 0 ? msg_devsel_faulty_replies : msg_devsel_not_found));
        return ExitSensor;
    }
    host.StatMsg(StatSuccess, msg(msg_devsel_search_finish));
    return ExitOk;
}

} // namespace orsa::cli
