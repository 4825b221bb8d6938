// calibrate, calibrate-manual: the two calibration points.

#include "CliArgs.h"
#include "CliCommands.h"
#include "CliContext.h"
#include "Session.h"
#include "catalog/uresstr.h"
#include "prototext/ProtocolTexts.h"

#include <QCoreApplication>

namespace orsa::cli {

namespace {

// Performs or clears a sensor's calibration points, either at the current state of the tank or
// from a frequency typed in hertz. Both commands check their arguments first, then the settings
// password, then open the sensor, and stop at the first step that fails. Refusals are explained
// through the host's error count: it is emptied just before the write, so a nonzero count
// afterwards means the cause has already been told. On success the calibration state held by the
// sensor object becomes the result.
std::optional<uint8_t> parsePoint(const QString &text, bool withReset) {
    if (text == QLatin1String("empty"))
        return CalibEmpty;
    if (text == QLatin1String("full"))
        return CalibFull;
    if (withReset && text == QLatin1String("reset"))
        return CalibReset;
    return std::nullopt;
}

// After a refused calibration: the reason the sensor gave, unless the failure was already explained
// (a refused password, a faulty reply).
void explainRefusal(CliContext &context) {
    if (context.host.takeErrorCount() == 0)
        context.host.StatMsg(StatError, CalibErrorText(context.dut.CalibError));
}

void showCalibration(CliContext &context) {
    TDUT &dut = context.dut;
    context.output.value(QStringLiteral("calibState"), dut.CalibState);
    context.output.value(QStringLiteral("calibError"), dut.CalibError);
}

} // namespace

int RunCalibrate(CliContext &context, const QStringList &args) {
    const QString name = QStringLiteral("calibrate");
    // The size test comes before args[0], so an empty list is never indexed; a wrong count and an
    // unknown word both end as the same usage error.
    const auto kind = args.size() == 1 ? parsePoint(args[0], true) : std::nullopt;
    if (!kind)
        return context.usageError(name,
                                  QCoreApplication::translate("CliUsage", "укажите empty, full или reset"));
    if (const int status = RequireSettingsPassword(context); status != ExitOk)
        return status;
    if (const int status = OpenSensor(context); status != ExitOk)
        return status;
    // Drops errors counted while the sensor was being opened; otherwise explainRefusal would take
    // them for an explanation of this calibration and stay silent.
    context.host.takeErrorCount();
    if (!context.dut.Calibrate(*kind)) {
        if (*kind != CalibReset)
            explainRefusal(context);
        return ExitSensor;
    }
    const MsgId done = *kind == CalibEmpty  ? msg_mfsc_calibempty_ok
                       : *kind == CalibFull ? msg_mfsc_calibfull_ok
                                            : msg_mfsc_calibrst_ok;
    context.host.StatMsg(StatSuccess, msg(done));
    showCalibration(context);
    return ExitOk;
}

int RunCalibrateManual(CliContext &context, const QStringList &args) {
    const QString name = QStringLiteral("calibrate-manual");
    const auto point = args.size() == 2 ? parsePoint(args[0], false) : std::nullopt;
    // Zero is accepted, and the upper bound is the largest 32-bit value, 4294967295.
    const auto hz = args.size() == 2 ? ParseNumber(args[1], 0, 0xFFFFFFFFu) : std::nullopt;
    if (!point || !hz)
        return context.usageError(
            name, QCoreApplication::translate("CliUsage", "укажите empty или full и частоту в Гц"));
    if (const int status = RequireSettingsPassword(context); status != ExitOk)
        return status;
    if (const int status = OpenSensor(context); status != ExitOk)
        return status;
    context.host.takeErrorCount();
    // The sensor object counts the points from 0 for the empty tank, as the manual dialog does.
    if (!context.dut.WriteManualCalib(uint8_t(*point - 1), *hz)) {
        // Taken before the general failure message is sent, so that the command's own error cannot
        // pass for an explanation from the sensor object.
        const bool explained = context.host.takeErrorCount() > 0;
        context.host.StatMsg(StatError, ManualCalibFailedText());
        if (!explained)
            context.host.StatMsg(StatError, CalibErrorText(context.dut.CalibError));
        return ExitSensor;
    }
    context.host.StatMsg(StatSuccess, ManualCalibDoneText());
    showCalibration(context);
    return ExitOk;
}

} // namespace orsa::cli
