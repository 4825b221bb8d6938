// What every command routine of the sensor object shares: the transaction, the reply checks, the
// reports and the settings-password guard.

#include "protocol/Commands.h"
#include "protocol/SensorDefaults.h"
#include "protocol/TDUT.h"
#include "protocol/UDUTCmd.h"
#include "ui/uresstr.h"

namespace orsa {

namespace {

// Stands in for a program that gave the object no host.
class SilentHost : public DutHost {
public:
    void StatMsg(int, const QString &) override {}
    QString SettingsPassword() const override { return CurrentSensorDefaults().factoryPassword; }
    void MarkPasswordRefused() override {}
    SettingsSelection CurrentSettings() const override { return {}; }
};

} // namespace

SettingsSelection SettingsOf(const TDUT &sensor) {
    return SettingsSelection{sensor.Speed, sensor.OutMode, sensor.OutInterval, sensor.FilterInterval,
                             sensor.FreqOutMax};
}

uint16_t TDUT::run(std::size_t n) const {
    return Transact(*this, n);
}

uint16_t TDUT::runSecret(std::size_t n) const {
    return Transact(*this, n, kPasswordMask);
}

bool TDUT::dataError() const {
    report(StatError, msg(msg_dutcmd_data_err));
    return false;
}

void TDUT::report(int kind, const QString &text) const {
    if (m_host)
        m_host->StatMsg(kind, text);
}

bool TDUT::passwordGuard() {
    static SilentHost silent;
    DutHost &host = m_host ? *m_host : silent;
    if (CheckPassword(host.SettingsPassword()) == PwdAccepted)
        return true;
    host.MarkPasswordRefused();
    host.StatMsg(StatError, msg(msg_dutcmd_pwd_err));
    return false;
}

bool TDUT::statusWrite(std::size_t n, uint8_t success) {
    if (run(n) != 5)
        return dataError();
    return RxFrame[3] == success;
}

bool TDUT::guardedByteWrite(uint8_t command, uint8_t value, uint8_t success) {
    if (!passwordGuard())
        return false;
    TxFrame[2] = command;
    TxFrame[3] = value;
    return statusWrite(2, success);
}

} // namespace orsa
