#pragma once

// The lines of the tare log "OrsaLOG.txt" and of the single-sensor data log.

#include "LogClock.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace orsa {

// What a logged sensor last delivered.
struct LoggedSensor {
    uint32_t serialNumber = 0;
    uint32_t freqFull = 0;
    uint32_t freqEmpty = 0;
    uint16_t levelN = 0;
    uint16_t freqF = 0;
    int8_t temperature = 0;
    uint32_t rawFreq = 0;
    bool levelStable = false;
};

// "========== LOG START at<date> <time> dut1.sn=... ==========" written when the page is entered.
QString TareLogStartLine(const LogClock &clock, const LoggedSensor &first, const LoggedSensor &second);

// date;time;N;F;temperature;raw;stable of the first sensor, then the same five of the second.
QString TareLogDataLine(const LogClock &clock, const LoggedSensor &first, const LoggedSensor &second);

// Level N and frequency F of one live-data read.
struct LiveReading {
    uint16_t levelN = 0;
    uint16_t freqF = 0;
};

// date;time;raw;N;F with 999999 in the fields whose read failed.
QString DataLogLine(const LogClock &clock, std::optional<uint32_t> rawFreq, std::optional<LiveReading> live);

// A serial number as the pages show it: at least nine digits, zero-padded.
QString PaddedSerialNumber(uint32_t serialNumber);

} // namespace orsa
