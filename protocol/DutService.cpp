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

// Puts the four bytes of a password after the command byte; false if it is not four bytes long.
bool putPassword(uint8_t *frame, uint8_t command, const QString &password) {
    // Counted in UTF-8 bytes, so two Cyrillic letters already fill the four. On a wrong length the
    // frame is not touched.
    const QByteArray bytes = password.toUtf8();
    if (bytes.size() != kPasswordBytes)
        return false;
    frame[2] = command;
    std::copy(bytes.cbegin(), bytes.cend(), frame + 3);
    return true;
}

// Low byte first: 1000 goes out as E8 03.
void putLe16(uint8_t *at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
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
    putPassword(tx(), CmdChangePassword, newPassword);
    if (runSecret(5) != 5)
        return dataError();
    if (rx()[3] != 0)
        return false;
    report(StatSuccess, msg(msg_dutcmd_pwd_save));
    stamp(ChangePasswordChanged);
    change.done = true;
    return true;
}

bool TDUT::MasterReset(const QString &masterPassword) {
    CommandChange change(*this, ChangeOperation::MasterReset, QStringLiteral("password"));
    if (!putPassword(tx(), CmdMasterReset, masterPassword)) {
        report(StatError, msg(msg_dutcmd_pwd_4));
        return false;
    }
    if (runSecret(5) != 5)
        return dataError();
    if (rx()[3] != 0) {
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
    tx()[2] = CmdRestart;
    std::copy(code.begin(), code.end(), tx() + 3);
    if (run(1 + code.size()) != 5)
        return dataError();
    if (rx()[3] != 0) {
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
    tx()[2] = CmdFactoryReset;
    if (run(1) != 5) {
        reportFailure(QCoreApplication::translate("TDUT", "ошибка"));
        return false;
    }
    if (rx()[3] != 0)
        return false;
    Speed = kFactorySpeed;
    link().port().rs232conf(Speed); // the sensor answers at its factory speed from now on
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
    tx()[2] = CmdWriteAnalogOutput;
    putLe16(tx() + 3, vdd);
    putLe16(tx() + 5, vmin);
    putLe16(tx() + 7, vmax);
    if (!statusWrite(7))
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
    tx()[2] = CmdWriteSerialNumber;
    for (int i = 0; i < 4; ++i)
        tx()[3 + i] = static_cast<uint8_t>(serialNumber >> (24 - 8 * i));
    if (run(5) != 7)
        return dataError();
    if (rx()[3] != kSerialWrittenStatus) {
        report(StatError, msg(msg_dutcmd_answ_err));
        return false;
    }
    change.done = true;
    return true;
}

bool TDUT::ReadDeltaStab() {
    tx()[2] = CmdReadDeltaStab;
    if (run(1) != 6)
        return dataError();
    // Low byte first, the order WriteDeltaStab sends: 2C 01 gives 300.
    DeltaStab = static_cast<uint16_t>(rx()[3] | (rx()[4] << 8));
    return true;
}

bool TDUT::WriteDeltaStab(uint16_t delta) {
    CommandChange change(*this, ChangeOperation::Delta);
    change.add(QStringLiteral("delta"), QString::number(DeltaStab), QString::number(delta));
    tx()[2] = CmdWriteDeltaStab;
    putLe16(tx() + 3, delta);
    const auto holds = [delta](TDUT &dut) { return dut.ReadDeltaStab() && dut.DeltaStab == delta; };
    if (!statusWrite(3, 0, holds))
        return false;
    DeltaStab = delta;
    change.done = true;
    return true;
}

} // namespace orsa
