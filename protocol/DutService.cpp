// Password change and master reset, restart, factory reset, analog output, serial number and
// stability delta.

#include "catalog/uresstr.h"
#include "codec/Commands.h"
#include "codec/SensorDefaults.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"

#include <QCoreApplication>

namespace orsa {

namespace {

constexpr qsizetype kPasswordBytes = 4;
constexpr uint32_t kFactorySpeed = 19200;
constexpr uint8_t kSerialWrittenStatus = 5;

uint8_t low(uint16_t value) {
    return static_cast<uint8_t>(value);
}

uint8_t high(uint16_t value) {
    return static_cast<uint8_t>(value >> 8);
}

} // namespace

bool TDUT::ChangePassword(const QString &newPassword) {
    if (newPassword.toUtf8().size() != kPasswordBytes) {
        report(StatError, msg(msg_dutcmd_pwd_4));
        return false;
    }
    // The password itself is never recorded: the entry says only that it changed.
    CommandChange change(*this, ChangeOperation::PasswordChange, QStringLiteral("password"));
    if (!passwordGuard())
        return false;
    const Reply d = runSecret(CmdChangePassword, newPassword.toUtf8());
    if (!d)
        return dataError();
    if (d[0] != 0)
        return false;
    report(StatSuccess, msg(msg_dutcmd_pwd_save));
    stamp(ChangePasswordChanged);
    change.done = true;
    return true;
}

bool TDUT::MasterReset(const QString &masterPassword) {
    CommandChange change(*this, ChangeOperation::MasterReset, QStringLiteral("password"));
    const QByteArray bytes = masterPassword.toUtf8();
    if (bytes.size() != kPasswordBytes) {
        report(StatError, msg(msg_dutcmd_pwd_4));
        return false;
    }
    const Reply d = runSecret(CmdMasterReset, bytes);
    if (!d)
        return dataError();
    if (d[0] != 0) {
        m_guardRefused = true; // the sensor refused the master password
        report(StatError, msg(msg_dutcmd_master_err));
        return false;
    }
    stamp(ChangeMasterReset);
    change.done = true;
    return true;
}

bool TDUT::Restart() {
    CommandChange change(*this, ChangeOperation::Restart);
    const auto &code = CurrentSensorDefaults().restartCode;
    const Reply d = run(CmdRestart, code.data(), code.size());
    if (!d)
        return dataError();
    if (d[0] != 0) {
        report(StatError, msg(msg_dutcmd_rstcode_err));
        return false;
    }
    change.done = true;
    return true;
}

bool TDUT::FactoryReset() {
    CommandChange change(*this, ChangeOperation::FactoryReset);
    if (!passwordGuard())
        return false;
    const Reply d = run(CmdFactoryReset);
    if (!d) {
        reportFailure(QCoreApplication::translate("TDUT", "ошибка"));
        return false;
    }
    if (d[0] != 0)
        return false;
    Speed = kFactorySpeed;
    link().setSpeed(Speed); // the sensor answers at its factory speed from now on
    stamp(ChangeFactoryReset);
    change.done = true;
    return true;
}

bool TDUT::WriteAnalogOutput(uint16_t vdd, uint16_t vmax, uint16_t vmin) {
    const auto analog = [](uint16_t vdd, uint16_t vmax, uint16_t vmin) {
        return QStringLiteral("%1/%2/%3").arg(vdd).arg(vmax).arg(vmin);
    };
    CommandChange change(*this, ChangeOperation::AnalogOutput, QStringLiteral("analog"),
                         DacVdd != 0 ? analog(DacVdd, DacVMax, DacVMin) : QString(), analog(vdd, vmax, vmin));
    if (!passwordGuard())
        return false;
    const AnalogOutput value{vdd, vmin, vmax};
    if (!AnalogOutputValid(value))
        return false; // the caller has its own message for values out of range
    if (!statusWrite(CmdWriteAnalogOutput,
                     {low(vdd), high(vdd), low(vmin), high(vmin), low(vmax), high(vmax)}))
        return false;
    DacVdd = vdd;
    DacVMax = vmax;
    DacVMin = vmin;
    const auto packed = PackAnalogOutput(value);
    stamp(ChangeAnalogOutput, packed.data(), packed.size());
    change.done = true;
    return true;
}

bool TDUT::WriteSerialNumber(uint32_t serialNumber) {
    CommandChange change(*this, ChangeOperation::SerialNumber);
    change.add(QStringLiteral("serialNumber"), QString::number(SerialNumber), QString::number(serialNumber));
    const Reply d = run(CmdWriteSerialNumber,
                        {static_cast<uint8_t>(serialNumber >> 24), static_cast<uint8_t>(serialNumber >> 16),
                         static_cast<uint8_t>(serialNumber >> 8), static_cast<uint8_t>(serialNumber)});
    if (!d)
        return dataError();
    if (d[0] != kSerialWrittenStatus) {
        report(StatError, msg(msg_dutcmd_answ_err));
        return false;
    }
    change.done = true;
    return true;
}

bool TDUT::ReadDeltaStab() {
    const Reply d = run(CmdReadDeltaStab);
    if (!d)
        return dataError();
    DeltaStab = static_cast<uint16_t>(d[0] | (d[1] << 8));
    return true;
}

bool TDUT::WriteDeltaStab(uint16_t delta) {
    CommandChange change(*this, ChangeOperation::Delta);
    change.add(QStringLiteral("delta"), QString::number(DeltaStab), QString::number(delta));
    const auto holds = [delta](TDUT &dut) { return dut.ReadDeltaStab() && dut.DeltaStab == delta; };
    if (!statusWrite(CmdWriteDeltaStab, {low(delta), high(delta)}, 0, holds))
        return false;
    DeltaStab = delta;
    change.done = true;
    return true;
}

} // namespace orsa
