// password, restart, factory-reset, analog, serial-number, delta: the service operations.

#include "CliArgs.h"
#include "CliCommands.h"
#include "CliContext.h"
#include "Session.h"
#include "catalog/uresstr.h"
#include "codec/SensorDefaults.h"

#include <QCoreApplication>

namespace orsa::cli {

namespace {

// Counts UTF-8 bytes, not characters: "abcd" passes, two Cyrillic letters (2 bytes each) pass as
// well, and four of them make 8 bytes and fail.
bool fourBytes(const QString &text) {
    return text.toUtf8().size() == 4;
}

int changePassword(CliContext &context, const QString &newPassword) {
    if (!fourBytes(newPassword))
        return context.inputError(msg(msg_dutcmd_pwd_4));
    int status = ExitOk;
    // The chain stops at the first failure and leaves its code in status; the port is not opened
    // unless the settings password has the right form.
    if ((status = RequireSettingsPassword(context)) != ExitOk || (status = OpenSensor(context)) != ExitOk)
        return status;
    return context.dut.ChangePassword(newPassword) ? ExitOk : ExitSensor; // it reports its success itself
}

// Needs no settings password, only the master one. The length is checked first, so "12" and "12a4"
// get different messages.
int masterReset(CliContext &context, const QString &master) {
    if (!fourBytes(master))
        return context.inputError(msg(msg_masterpwd_4));
    // The parsed number is only a test for digits. The text itself goes to the sensor object, so
    // the leading zeros of "0042" are kept.
    if (!ParseNumber(master, 0, 9999))
        return context.inputError(msg(msg_masterpwd_wrong_char));
    if (const int status = OpenSensor(context); status != ExitOk)
        return status;
    if (!context.dut.MasterReset(master))
        return ExitSensor;
    context.host.StatMsg(StatSuccess, msg(msg_masterpwd_pwd_rst));
    return ExitOk;
}

// A command of one unsigned number argument within [0, high].
std::optional<uint32_t> numberArgument(const QStringList &args, uint32_t high) {
    // A wrong count of arguments and a bad number both give nullopt, so the callers answer both
    // with one usage error.
    return args.size() == 1 ? ParseNumber(args[0], 0, high) : std::nullopt;
}

} // namespace

int RunPassword(CliContext &context, const QStringList &args) {
    if (args.size() == 2 && args[0] == QLatin1String("change"))
        return changePassword(context, args[1]);
    if (args.size() == 2 && args[0] == QLatin1String("master-reset"))
        return masterReset(context, args[1]);
    return context.usageError(QStringLiteral("password"),
                              QCoreApplication::translate("CliUsage", "неверные аргументы"));
}

int RunRestart(CliContext &context, const QStringList &args) {
    if (!args.isEmpty())
        return context.usageError(QStringLiteral("restart"),
                                  QCoreApplication::translate("CliUsage", "у restart нет аргументов"));
    if (const int status = OpenSensor(context); status != ExitOk)
        return status;
    if (!context.dut.Restart())
        return ExitSensor;
    context.host.StatMsg(StatSuccess, msg(msg_mfsc_reboot_send));
    return ExitOk;
}

int RunFactoryReset(CliContext &context, const QStringList &args) {
    if (!args.isEmpty())
        return context.usageError(QStringLiteral("factory-reset"),
                                  QCoreApplication::translate("CliUsage", "у factory-reset нет аргументов"));
    int status = ExitOk;
    if ((status = RequireSettingsPassword(context)) != ExitOk || (status = OpenSensor(context)) != ExitOk)
        return status;
    if (!context.dut.FactoryReset()) {
        context.host.StatMsg(StatError, msg(msg_serv_default_err));
        return ExitSensor;
    }
    context.host.StatMsg(StatSuccess, msg(msg_serv_default_ok));
    context.output.value(QStringLiteral("speed"), qint64(context.dut.Speed));
    return ExitOk;
}

namespace {

// The first rule of the analog output that the values break; empty when they keep every rule.
QString brokenAnalogRule(const AnalogOutput &value) {
    if (value.vdd < 4500 || value.vdd > 5500)
        return QCoreApplication::translate("orsa-cli", "VDD должно быть от 4500 до 5500 мВ (дано %1)")
            .arg(value.vdd);
    if (value.vmin >= value.vmax)
        return QCoreApplication::translate("orsa-cli", "VMIN должно быть меньше VMAX (дано %1 и %2)")
            .arg(value.vmin)
            .arg(value.vmax);
    if (value.vmax >= value.vdd)
        return QCoreApplication::translate("orsa-cli", "VMAX должно быть меньше VDD (дано %1 и %2)")
            .arg(value.vmax)
            .arg(value.vdd);
    if (value.vmax - value.vmin < 1000)
        return QCoreApplication::translate("orsa-cli", "VMAX - VMIN должно быть не меньше 1000 мВ (дано %1)")
            .arg(value.vmax - value.vmin);
    return {};
}

} // namespace

int RunAnalog(CliContext &context, const QStringList &args) {
    if (args.size() != 3)
        return context.usageError(QStringLiteral("analog"),
                                  QCoreApplication::translate("CliUsage", "укажите VDD VMIN VMAX в мВ"));
    const auto vdd = ParseNumber(args[0], 0, 0xFFFF);
    const auto vmin = ParseNumber(args[1], 0, 0xFFFF);
    const auto vmax = ParseNumber(args[2], 0, 0xFFFF);
    if (!vdd || !vmin || !vmax)
        return context.inputError(
            msg(msg_dac_paramerr) + QStringLiteral(": ") +
            QCoreApplication::translate("orsa-cli", "VDD, VMIN и VMAX - целые числа милливольт 0..65535"));
    const AnalogOutput value{uint16_t(*vdd), uint16_t(*vmin), uint16_t(*vmax)};
    if (!AnalogOutputValid(value))
        return context.inputError(msg(msg_dac_paramerr) + QStringLiteral(": ") + brokenAnalogRule(value));
    int status = ExitOk;
    if ((status = RequireSettingsPassword(context)) != ExitOk || (status = OpenSensor(context)) != ExitOk)
        return status;
    if (!context.dut.WriteAnalogOutput(uint16_t(*vdd), uint16_t(*vmax), uint16_t(*vmin))) {
        context.host.StatMsg(StatError, msg(msg_mfsc_savesett_err));
        return ExitSensor;
    }
    context.host.StatMsg(StatSuccess, msg(msg_mfsc_savesett_ok));
    return ExitOk;
}

int RunSerialNumber(CliContext &context, const QStringList &args) {
    const auto number = numberArgument(args, 0xFFFFFFFFu);
    if (!number)
        return context.usageError(QStringLiteral("serial-number"),
                                  QCoreApplication::translate("CliUsage", "укажите число 0..4294967295"));
    if (const int status = OpenSensor(context); status != ExitOk)
        return status;
    if (!context.dut.WriteSerialNumber(*number))
        return ExitSensor;
    context.host.StatMsg(StatSuccess, msg(msg_mfsc_serial_num) +
                                          QStringLiteral("%1").arg(*number, 9, 10, QLatin1Char('0')));
    return ExitOk;
}

int RunDelta(CliContext &context, const QStringList &args) {
    const auto delta = numberArgument(args, 0xFFFF);
    if (!delta)
        return context.usageError(QStringLiteral("delta"),
                                  QCoreApplication::translate("CliUsage", "укажите число 0..65535"));
    if (const int status = OpenSensor(context); status != ExitOk)
        return status;
    if (!context.dut.WriteDeltaStab(uint16_t(*delta)))
        return ExitSensor;
    context.host.StatMsg(StatSuccess, msg(msg_mfsc_savesett_ok));
    return ExitOk;
}

} // namespace orsa::cli
