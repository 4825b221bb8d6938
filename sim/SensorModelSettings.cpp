// Identity, live data, settings, passwords and service commands of the simulated sensor.

#include "ByteOrder.h"
#include "SensorModel.h"
#include "codec/Commands.h"
#include "codec/Frame.h"
#include "codec/SensorDefaults.h"

#include <algorithm>

namespace orsa::sim {

namespace {

Bytes status(uint8_t code) {
    return Bytes{code};
}

// Both bounds are inclusive, and the arguments widen to unsigned, so bytes and 16-bit values can
// share the check.
bool inRange(unsigned value, unsigned low, unsigned high) {
    return value >= low && value <= high;
}

} // namespace

// The reply is six bytes with the frequency limit high byte first. With the default settings and
// the bootloader off it reads 00 01 0F 07 D0 00, where 07 D0 is 2000.
Bytes SensorModel::identify() const {
    const OutputSettings &out = m_state.output;
    Bytes data{out.outMode, out.outInterval, out.filterTime};
    PutBe16(data, out.freqOutMax);
    data.push_back(m_state.boot.active ? 1 : 0);
    return data;
}

Bytes SensorModel::liveData() const {
    const LevelReading reading = level();
    // The signed temperature travels as its two's complement byte, so -5 is sent as 0xFB.
    Bytes data{static_cast<uint8_t>(m_state.temperature)};
    PutLe16(data, reading.n);
    PutLe16(data, reading.f);
    return data;
}

Bytes SensorModel::rawFrequency() const {
    Bytes data;
    PutBe32(data, m_state.rawFreq);
    data.push_back(m_state.stable ? 0x37 : 0x00);
    return data;
}

Bytes SensorModel::firmwareInfo() const {
    Bytes data;
    PutLe16(data, m_state.fwDate);
    data.push_back(m_state.fwMajor);
    data.push_back(m_state.fwMinor);
    PutLe16(data, m_state.fwBuild);
    return data;
}

Bytes SensorModel::serialNumber() const {
    Bytes data;
    PutBe32(data, m_state.serialNumber);
    return data;
}

Bytes SensorModel::writeSerialNumber(const uint8_t *payload) {
    m_state.serialNumber = GetBe32(payload);
    return Bytes{StatusSpeedSet, 0, 0};
}

Bytes SensorModel::writeAddress(uint8_t address) {
    // The broadcast address is refused before anything is stored, because a sensor needs an
    // address of its own to be spoken to singly.
    if (address == kBroadcastAddress)
        return status(StatusRefused);
    m_state.address = address;
    return status(StatusOk);
}

Bytes SensorModel::writeSpeed(uint8_t code) {
    const uint32_t baud = SpeedFromCode(code);
    // SpeedFromCode gives 0 for a code it does not know, so 0 means refusal here and never reaches
    // the stored speed.
    if (baud == 0)
        return status(StatusRefused);
    m_state.baud = baud; // the reply still goes out at the old speed: the bus matched it already
    return status(StatusSpeedSet);
}

Bytes SensorModel::writeOutMode(uint8_t mode) {
    if (mode > 2)
        return status(StatusRefused);
    m_state.output.outMode = mode;
    return status(StatusOk);
}

Bytes SensorModel::writeOutInterval(uint8_t seconds) {
    // Only the upper end needs a check: 0 is accepted as an interval, and the byte cannot be
    // negative.
    if (seconds > 60)
        return status(StatusRefused);
    m_state.output.outInterval = seconds;
    return status(StatusOk);
}

Bytes SensorModel::writeFilterAndFreqMax(const uint8_t *payload) {
    const uint8_t filter = payload[0];
    // These two bytes come high byte first, unlike the words in writeDeltaStab and
    // writeAnalogOutput: 07 D0 gives 0x07D0, which is 2000.
    const uint16_t freqMax = static_cast<uint16_t>((payload[1] << 8) | payload[2]);
    // Both values are checked before either is stored, so a refused request leaves the old pair
    // intact.
    if (!inRange(filter, 1, 60) || !inRange(freqMax, 500, 2047))
        return status(StatusRefused);
    m_state.output.filterTime = filter;
    m_state.output.freqOutMax = freqMax;
    return status(StatusOk);
}

Bytes SensorModel::writePullUp(uint8_t on) {
    if (on > 1)
        return status(StatusRefused);
    m_state.output.pullUp = on == 1;
    return status(StatusOk);
}

Bytes SensorModel::checkPassword(const uint8_t *payload) {
    // The length comes from the stored password, not from the request, so the payload must hold at
    // least four bytes.
    if (!std::equal(m_state.password.begin(), m_state.password.end(), payload))
        return status(StatusRefused);
    m_state.unlocked = true;
    return status(StatusOk);
}

Bytes SensorModel::changePassword(const uint8_t *payload) {
    std::copy(payload, payload + m_state.password.size(), m_state.password.begin());
    return status(StatusOk);
}

Bytes SensorModel::masterReset(const uint8_t *payload) {
    if (!std::equal(m_state.masterPassword.begin(), m_state.masterPassword.end(), payload))
        return status(StatusRefused);
    // ParsePassword leaves its target alone when the text is not four bytes long. The fallback
    // makes sure that an accepted reset still ends with a known password.
    if (!ParsePassword(CurrentSensorDefaults().factoryPassword.toStdString(), m_state.password))
        ParsePassword("0000", m_state.password);
    return status(StatusOk);
}

Bytes SensorModel::restart(const uint8_t *payload) {
    const auto &code = CurrentSensorDefaults().restartCode;
    if (!std::equal(code.begin(), code.end(), payload))
        return status(StatusRefused);
    ++m_state.powerOnCount; // the firmware counts every start, not only power-ups
    return status(StatusOk);
}

Bytes SensorModel::factoryReset() {
    // Default member values are the factory settings, so a new field in OutputSettings is reset
    // here without further code. Passwords, serial number, calibration and tare table stay as they
    // are.
    m_state.output = OutputSettings{};
    m_state.baud = 19200; // effective after the reply, like a speed change
    return status(StatusOk);
}

Bytes SensorModel::deltaStab() const {
    Bytes data;
    PutLe16(data, m_state.deltaStab);
    return data;
}

Bytes SensorModel::writeDeltaStab(const uint8_t *payload) {
    m_state.deltaStab = GetLe16(payload);
    return status(StatusOk);
}

Bytes SensorModel::writeAnalogOutput(const uint8_t *payload) {
    const uint16_t vdd = GetLe16(payload);
    const uint16_t vmin = GetLe16(payload + 2);
    const uint16_t vmax = GetLe16(payload + 4);
    // The span test comes after vmin >= vmax, so the difference is positive by then. The defaults
    // 5000, 500 and 4500 pass with a span of 4000, while a vmax equal to vdd is refused.
    if (!inRange(vdd, 4500, 5500) || vmin >= vmax || vmax >= vdd || vmax - vmin < 1000)
        return status(StatusRefused);
    m_state.output.dacVdd = vdd;
    m_state.output.dacVMin = vmin;
    m_state.output.dacVMax = vmax;
    return status(StatusOk);
}

} // namespace orsa::sim
