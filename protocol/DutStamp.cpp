// The change stamp: after every change it logs, the sensor is told when, from which PC and what.

#include "codec/Commands.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"

#include <QDateTime>

#include <algorithm>

namespace orsa {

namespace {

constexpr std::size_t kStampFixedBytes = 10;   // date and time, PC identifier
constexpr std::size_t kStampChangeOffset = 11; // in the request, after its command byte and fixed part

} // namespace

bool TDUT::SendChangeStamp(std::size_t k) {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    uint8_t payload[kStampFixedBytes + kStampMaxChangeBytes] = {
        static_cast<uint8_t>(date.year() - 2000), static_cast<uint8_t>(date.month()),
        static_cast<uint8_t>(date.day()),         static_cast<uint8_t>(time.hour()),
        static_cast<uint8_t>(time.minute()),      static_cast<uint8_t>(time.second())};
    for (int i = 0; i < 4; ++i)
        payload[6 + i] = static_cast<uint8_t>(PcId >> (24 - 8 * i));
    // The change bytes the caller put in the frame; the request is then built whole from the table.
    k = std::min(k, kStampMaxChangeBytes);
    const uint8_t *change = m_link->request() + kStampChangeOffset;
    std::copy(change, change + k, payload + kStampFixedBytes);
    const Reply d = run(CmdSendChangeStamp, payload, kStampFixedBytes + k);
    return d && d[0] == 0;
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
    uint8_t *change = m_link->request() + kStampChangeOffset;
    count = std::min(count, kStampMaxChangeBytes - 1);
    change[0] = type;
    std::copy(values, values + count, change + 1);
    return SendChangeStamp(count + 1);
}

} // namespace orsa
