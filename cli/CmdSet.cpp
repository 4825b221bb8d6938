// set: the address and the operating settings, as the General page writes them.

#include "CliArgs.h"
#include "CliCommands.h"
#include "CliContext.h"
#include "Session.h"
#include "catalog/uresstr.h"
#include "protocol/SettingsWrite.h"
#include "service/ProfileApply.h"

#include <QMap>

namespace orsa::cli {

namespace {

// Both ends belong to the range: a filter of 1 and one of 60 are accepted, 0 and 61 are not.
struct Limits {
    uint32_t low;
    uint32_t high;
};

// Keys whose value is a plain number; speed and pullup are missing because parseRequest gives them
// parsers of their own. The upper limits also guard the narrowing casts made later: 254 and 60 fit
// uint8_t, 2047 fits uint16_t. A raised limit has to be checked against those casts.
const QMap<QString, Limits> &numericKeys() {
    static const QMap<QString, Limits> keys{{QStringLiteral("address"), {0, 254}},
                                            {QStringLiteral("mode"), {0, 2}},
                                            {QStringLiteral("interval"), {0, 60}},
                                            {QStringLiteral("filter"), {1, 60}},
                                            {QStringLiteral("freqmax"), {500, 2047}}};
    return keys;
}

// The requested changes; every value already checked.
struct Request {
    QMap<QString, uint32_t> values; // address, speed, mode, interval, filter, freqmax, pullup (0/1)
    bool has(const char *key) const { return values.contains(QString::fromLatin1(key)); }
    // A missing key gives 0, which is also a valid mode or interval, so has() must be asked first.
    uint32_t get(const char *key) const { return values.value(QString::fromLatin1(key)); }
};

// Parses the KEY=VALUE words; an error text, or nothing.
QString parseRequest(const QStringList &args, Request &request) {
    if (args.isEmpty())
        return QStringLiteral("set needs at least one KEY=VALUE");
    for (const QString &arg : args) {
        // Only the first '=' splits the word. Without one, equals is -1, and key and text are both
        // the whole word; the test below refuses that, as it does "=5", where equals is 0.
        const qsizetype equals = arg.indexOf(QLatin1Char('='));
        const QString key = arg.left(equals);
        const QString text = arg.mid(equals + 1);
        if (equals <= 0 || request.values.contains(key))
            return QStringLiteral("bad or repeated setting ") + arg;
        std::optional<uint32_t> value;
        if (key == QLatin1String("speed"))
            value = ParseSpeed(text);
        else if (key == QLatin1String("pullup")) {
            // A word that is neither on nor off leaves value empty and ends in the common "bad
            // value" error below.
            if (const auto on = ParseOnOff(text))
                value = *on ? 1 : 0;
        } else if (numericKeys().contains(key))
            value = ParseNumber(text, numericKeys()[key].low, numericKeys()[key].high);
        else
            return QStringLiteral("unknown setting ") + key;
        if (!value)
            return QStringLiteral("bad value in ") + arg;
        request.values.insert(key, *value);
    }
    // The null string stands for success; RunSet tests the text with isEmpty().
    return {};
}

// The settings the stamps report: as identified, with every requested change applied.
SettingsEdit selectionAfter(const TDUT &dut, const Request &request) {
    // Starting from the sensor's present settings makes each key that was not given equal to its
    // current value, so writeSettings sees no difference there and skips it.
    SettingsEdit s = SettingsEditOf(dut);
    if (request.has("speed"))
        s.speed = request.get("speed");
    if (request.has("mode"))
        s.outMode = int(request.get("mode"));
    if (request.has("interval"))
        s.outInterval = uint8_t(request.get("interval"));
    if (request.has("filter"))
        s.filterInterval = uint8_t(request.get("filter"));
    if (request.has("freqmax"))
        s.freqOutMax = uint16_t(request.get("freqmax"));
    return s;
}

int writeAddress(CliContext &context, uint8_t address, QList<ProfileChange> &written) {
    TDUT &dut = context.dut;
    if (address == dut.Address) {
        context.host.StatMsg(StatInfo, msg(msg_mfsc_sensaddr_equal));
        return ExitOk;
    }
    const uint8_t before = dut.Address;
    if (!dut.WriteAddress(address))
        return ExitSensor;
    written << AddressChange(before, address);
    context.host.StatMsg(StatSuccess, msg(msg_mfsc_sens_newaddr_ok));
    context.output.value(QStringLiteral("address"), dut.Address);
    return ExitOk;
}

// Writes what differs, in the General page's order. Returns ExitOk or ExitSensor; written gets each
// change made.
int writeSettings(CliContext &context, const Request &request, QList<ProfileChange> &written) {
    TDUT &dut = context.dut;
    const SettingsEdit before = SettingsEditOf(dut);
    const SettingsEdit target = selectionAfter(dut, request);
    context.host.settings = target;
    for (const SettingsStep step : SettingsWritePlan(target, before)) {
        if (!WriteSettingsStep(dut, step, target))
            return ExitSensor;
        written << SettingsStepChanges(step, target, before);
    }
    if (request.has("pullup")) {
        const bool on = request.get("pullup") == 1;
        if (!dut.ReadPullUp())
            return ExitSensor;
        if (on != dut.PullUp) {
            if (!dut.WritePullUp(on)) {
                context.host.StatMsg(StatError, msg(msg_mfsc_savesett_err));
                return ExitSensor;
            }
            SettingsEdit pullUp;
            pullUp.pullUp = on;
            SettingsEdit pullUpBefore;
            pullUpBefore.pullUp = !on;
            written << SettingsStepChanges(SettingsStep::PullUp, pullUp, pullUpBefore);
        }
    }
    return ExitOk;
}

// A write that stopped part-way: the user must know what the sensor now holds (it may run at
// another speed).
int stopped(CliContext &context, const QList<ProfileChange> &written) {
    if (const QString text = WrittenBeforeStopText(written); !text.isEmpty())
        context.host.StatMsg(StatInfo, text);
    return ExitSensor;
}

} // namespace

int RunSet(CliContext &context, const QStringList &args) {
    Request request;
    if (const QString error = parseRequest(args, request); !error.isEmpty())
        return context.usageError(QStringLiteral("set"), error);
    if (const int status = RequireSettingsPassword(context); status != ExitOk)
        return status;
    if (const int status = OpenSensor(context); status != ExitOk)
        return status;
    // One entry of the service history for the whole command.
    ChangeScope change(context.dut, request.values.size() == 1 && request.has("address")
                                        ? ChangeOperation::Address
                                        : ChangeOperation::Settings);
    QList<ProfileChange> written;
    if (request.has("address")) {
        if (const int status = writeAddress(context, uint8_t(request.get("address")), written);
            status != ExitOk)
            return status;
        request.values.remove(QStringLiteral("address"));
        if (request.values.isEmpty())
            return ExitOk;
    }
    const qsizetype addressChanges = written.size();
    if (writeSettings(context, request, written) != ExitOk)
        return stopped(context, written);
    if (written.size() > addressChanges)
        context.host.StatMsg(StatSuccess, msg(msg_mfsc_savesett_ok));
    else
        context.host.StatMsg(StatInfo, msg(msg_mfsc_savesett_noch));
    return ExitOk;
}

} // namespace orsa::cli
