/*
 * Builds the state in which a simulated sensor starts. FactoryState takes address, speed,
 * passwords and bootloader flag from the configuration, adds fixed identity and calibration
 * values, and finally writes a short change log. Fields it does not set keep the defaults of their
 * declarations. ParsePassword and PackFirmwareDate are also available to other code, which relies
 * on ParsePassword leaving its target alone on failure.
 */
#include "SensorState.h"

#include "codec/SensorDefaults.h"

#include <algorithm>

namespace orsa::sim {

namespace {

constexpr uint32_t kPcId = 0x1F2E3D4C; // the PC that configured the sensor at the factory

LogRecord makeRecord(int day, int hour, int minute, std::initializer_list<uint8_t> change) {
    LogRecord record;
    record.fill(0xFF); // bytes a change type does not use stay erased
    const uint8_t head[] = {19,
                            3,
                            static_cast<uint8_t>(day),
                            static_cast<uint8_t>(hour),
                            static_cast<uint8_t>(minute),
                            0,
                            static_cast<uint8_t>(kPcId >> 24),
                            static_cast<uint8_t>(kPcId >> 16),
                            static_cast<uint8_t>(kPcId >> 8),
                            static_cast<uint8_t>(kPcId)};
    std::copy(std::begin(head), std::end(head), record.begin());
    // The head fills bytes 0 to 9, which leaves room for six change bytes in the 16-byte record.
    // The longest list below uses all six, so a longer one would run past the end.
    std::copy(change.begin(), change.end(), record.begin() + 10);
    return record;
}

void addFactoryLog(SensorState &state) {
    for (LogRecord &record : state.log)
        record.fill(0xFF);
    const OutputSettings &out = state.output;
    const LogRecord records[] = {
        makeRecord(5, 10, 15, {5}),
        makeRecord(5, 10, 42, {6}),
        makeRecord(6, 9, 3,
                   {7, static_cast<uint8_t>(2 * 16 + out.outMode), out.outInterval, out.filterTime,
                    static_cast<uint8_t>(out.freqOutMax >> 8), static_cast<uint8_t>(out.freqOutMax)}),
    };
    // The counter serves as the index, so it must start at 0. After the three records it stands at
    // 3, where the next change stamp will go.
    for (const LogRecord &record : records)
        state.log[state.changeCount++] = record;
}

} // namespace

uint16_t PackFirmwareDate(int year, int month, int day) {
    // For 5 March 2019 this is 19 * 512 + 3 * 32 + 5 = 9829, or 0x2665.
    return static_cast<uint16_t>(((year - 2000) << 9) | (month << 5) | day);
}

bool ParsePassword(const std::string &text, Password &out) {
    // The size is counted in bytes, so a character that takes several in UTF-8 counts more than
    // once.
    if (text.size() != out.size())
        return false;
    std::copy(text.begin(), text.end(), out.begin());
    return true;
}

SensorState FactoryState(const SensorConfig &config) {
    SensorState state;
    state.address = config.address;
    state.baud = config.baud;
    const std::string factory = CurrentSensorDefaults().factoryPassword.toStdString();
    // An empty setting selects the factory password. Text of any other wrong length is not
    // reported but ends in the fallback, so callers should check the length first, as the command
    // line does.
    if (!ParsePassword(config.password.empty() ? factory : config.password, state.password))
        ParsePassword("0000", state.password);
    if (!ParsePassword(config.masterPassword.empty() ? kDefaultMasterPassword : config.masterPassword,
                       state.masterPassword))
        ParsePassword(kDefaultMasterPassword, state.masterPassword);
    state.serialNumber = 1903017;
    state.deltaStab = 20;
    state.fwDate = PackFirmwareDate(2019, 3, 5);
    state.fwMajor = 3;
    state.fwMinor = 2;
    state.fwBuild = 17;
    // Both calibration bits are set, so a demo fill uses the two frequencies below as its range.
    state.calibState = 3;
    state.freqEmpty = 100000;
    state.freqFull = 80000;
    state.powerOnCount = 37;
    state.workTime = 12345;
    state.boot.active = config.bootloader;
    addFactoryLog(state);
    return state;
}

} // namespace orsa::sim
