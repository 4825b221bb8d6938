// The change stamp: after every change it logs, the sensor is told when, from which PC and what.

#include "codec/Commands.h"
#include "protocol/TDUT.h"

#include <QDateTime>

namespace orsa {

namespace {

// The command stands at byte 2, so its 11 fixed bytes end at 12 and the change starts at 13. A
// change to the fixed part must move both constants.
constexpr std::size_t kStampChangeOffset = 13;
constexpr std::size_t kStampFixedBytes = 11; // command, date and time, PC identifier

} // namespace

// Fills in only the fixed part; the k bytes of the change must already stand from byte 13. An
// address change has a type and one value, so k is 2 and 13 bytes are sent.
bool TDUT::SendChangeStamp(std::size_t k) {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    tx()[2] = CmdSendChangeStamp;
    // The year goes as one byte counted from 2000: 2031 is sent as 31.
    tx()[3] = static_cast<uint8_t>(date.year() - 2000);
    tx()[4] = static_cast<uint8_t>(date.month());
    tx()[5] = static_cast<uint8_t>(date.day());
    tx()[6] = static_cast<uint8_t>(time.hour());
    tx()[7] = static_cast<uint8_t>(time.minute());
    tx()[8] = static_cast<uint8_t>(time.second());
    for (int i = 0; i < 4; ++i)
        tx()[9 + i] = static_cast<uint8_t>(PcId >> (24 - 8 * i));
    return run(kStampFixedBytes + k) == 5 && rx()[3] == 0;
}

bool TDUT::StampSettingsChange() {
    // With a host, the stamp carries the settings the host gives, not the fields of this object.
    const SettingsEdit selected = m_host ? m_host->CurrentSettings() : SettingsEditOf(*this);
    // Speed code and output mode share the first byte, so the stamp has five values for its five
    // settings, the frequency taking two bytes.
    const uint8_t values[] = {SettingsValueByte(SpeedCode(selected.speed), selected.outMode),
                              selected.outInterval, selected.filterInterval,
                              static_cast<uint8_t>(selected.freqOutMax >> 8),
                              static_cast<uint8_t>(selected.freqOutMax)};
    return stamp(ChangeSettings, values, std::size(values));
}

bool TDUT::stamp(uint8_t type, std::initializer_list<uint8_t> values) {
    return stamp(type, values.begin(), values.size());
}

bool TDUT::stamp(uint8_t type, const uint8_t *values, std::size_t count) {
    tx()[kStampChangeOffset] = type;
    std::copy(values, values + count, tx() + kStampChangeOffset + 1);
    // The added 1 is the type byte before the values.
    return SendChangeStamp(count + 1);
}

} // namespace orsa
