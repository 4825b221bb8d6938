#include "Session.h"

#include "CliContext.h"
#include "catalog/uresstr.h"
#include "serial/PortFault.h"

#include <QCoreApplication>

namespace orsa::cli {

int OpenSensor(CliContext &context, bool allowBootloader) {
    const GlobalOptions &options = context.options;
    if (options.port.isEmpty())
        return context.usageError(
            QString(),
            QCoreApplication::translate("CliUsage", "порт не указан: укажите --port или задайте ORSA_PORT"));
    TDUT &dut = context.dut;
    dut.Connected = false;
    dut.PortName = options.port;
    dut.Speed = options.speed;
    dut.Address = options.address;
    PortAccess &port = context.link.port();
    if (context.link.open(options.port, options.speed) != 0) {
        context.host.StatMsg(StatError, PortFaultText(port.openFault(), options.port));
        return ExitSensor;
    }
    if (!dut.Identify()) {
        context.host.StatMsg(StatError, dut.NoValidReplyText());
        return ExitSensor;
    }
    if (dut.Address == kBroadcastAddress)
        dut.Address = context.link.reply()[1]; // from now on only this sensor is meant
    dut.Connected = true;
    context.host.settings = SettingsEditOf(dut);
    if (dut.BootMode == 1 && !allowBootloader) {
        context.host.StatMsg(StatError, msg(msg_mfsc_sensinbldr));
        return ExitSensor;
    }
    return ExitOk;
}

void CloseSensor(CliContext &context) {
    PortAccess &port = context.link.port();
    if (port.isOpen())
        port.close();
}

// Not the sensor's refusal ("Неверный пароль для изменения настроек", status 1): nothing was sent.
int RequireSettingsPassword(CliContext &context) {
    // Counts UTF-8 bytes, so an empty password fails too.
    if (context.options.password.toUtf8().size() == 4)
        return ExitOk;
    context.host.MarkPasswordRefused();
    return context.inputError(msg(msg_dutcmd_pwd_4));
}

} // namespace orsa::cli
