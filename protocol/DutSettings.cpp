// The settings password and the settings writes of the General page.

#include "codec/Commands.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"

namespace orsa {

namespace {

constexpr qsizetype kPasswordBytes = 4;
constexpr uint8_t kSpeedSetStatus = 5; // the sensor confirms a speed change with 5, not 0

} // namespace

int TDUT::CheckPassword(const QString &text) {
    // Counted in bytes as stored: a Cyrillic letter takes two.
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() < kPasswordBytes)
        return PwdTooShort;
    if (bytes.size() > kPasswordBytes)
        return PwdTooLong;
    tx()[2] = CmdCheckPassword;
    std::copy(bytes.cbegin(), bytes.cend(), tx() + 3);
    if (runSecret(5) != 5)
        return PwdNoReply;
    return rx()[3] == 0 ? PwdAccepted : PwdRefused;
}

bool TDUT::WriteAddress(uint8_t address) {
    CommandChange change(*this, ChangeOperation::Address, QStringLiteral("address"), QString::number(Address),
                         QString::number(address));
    if (!guardedByteWrite(CmdWriteAddress, address))
        return false;
    Address = address; // the stamp goes to the sensor where it now answers
    stamp(ChangeAddress, {address});
    change.done = true;
    return true;
}

bool TDUT::WriteSpeed(uint32_t baud) {
    // A speed the sensor does not know goes out as code 1; the port then follows to what code 1
    // means, so that the object and the sensor stay on the same speed.
    const uint8_t code = SpeedCode(baud) != 0 ? SpeedCode(baud) : 1;
    CommandChange change(*this, ChangeOperation::Settings, QStringLiteral("speed"), QString::number(Speed),
                         QString::number(SpeedFromCode(code)));
    if (!guardedByteWrite(CmdWriteSpeed, code, kSpeedSetStatus))
        return false;
    Speed = SpeedFromCode(code);
    link().port().rs232conf(Speed); // a failure shows in the next transaction
    StampSettingsChange();
    change.done = true;
    return true;
}

bool TDUT::WriteOutMode(uint8_t mode) {
    const auto holds = [mode](TDUT &dut) { return dut.Identify() && dut.OutMode == mode; };
    CommandChange change(*this, ChangeOperation::Settings, QStringLiteral("outMode"),
                         QString::number(OutMode), QString::number(mode));
    if (!guardedByteWrite(CmdWriteOutMode, mode, 0, holds))
        return false;
    OutMode = mode;
    StampSettingsChange();
    change.done = true;
    return true;
}

bool TDUT::WriteOutInterval(uint8_t seconds) {
    const auto holds = [seconds](TDUT &dut) { return dut.Identify() && dut.OutInterval == seconds; };
    CommandChange change(*this, ChangeOperation::Settings, QStringLiteral("outInterval"),
                         QString::number(OutInterval), QString::number(seconds));
    if (!guardedByteWrite(CmdWriteOutInterval, seconds, 0, holds))
        return false;
    OutInterval = seconds;
    StampSettingsChange();
    change.done = true;
    return true;
}

bool TDUT::WriteFilterAndFreqMax(uint8_t seconds, uint16_t hz, uint8_t spare) {
    CommandChange change(*this, ChangeOperation::Settings);
    if (seconds != FilterInterval)
        change.record.changes.append(
            {QStringLiteral("filter"), QString::number(FilterInterval), QString::number(seconds)});
    if (hz != FreqOutMax)
        change.record.changes.append(
            {QStringLiteral("freqMax"), QString::number(FreqOutMax), QString::number(hz)});
    if (!passwordGuard())
        return false;
    tx()[2] = CmdWriteFilterAndFreqMax;
    tx()[3] = seconds;
    tx()[4] = static_cast<uint8_t>(hz >> 8);
    tx()[5] = static_cast<uint8_t>(hz);
    tx()[6] = spare;
    const auto holds = [seconds, hz](TDUT &dut) {
        return dut.Identify() && dut.FilterInterval == seconds && dut.FreqOutMax == hz;
    };
    if (!statusWrite(5, 0, holds))
        return false;
    FilterInterval = seconds;
    FreqOutMax = hz;
    StampSettingsChange();
    change.done = true;
    return true;
}

bool TDUT::WritePullUp(bool on) {
    const uint8_t value = on ? 1 : 0;
    const auto holds = [on](TDUT &dut) { return dut.ReadPullUp() && dut.PullUp == on; };
    CommandChange change(*this, ChangeOperation::Settings);
    change.add(QStringLiteral("pullUp"), QString::number(PullUp ? 1 : 0), QString::number(value));
    if (!guardedByteWrite(CmdWritePullUp, value, 0, holds))
        return false;
    PullUp = on;
    stamp(ChangePullUp, {value});
    change.done = true;
    return true;
}

} // namespace orsa
