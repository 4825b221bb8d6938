#pragma once

// Pure encoders and decoders of the values the sensor commands carry. Each command fixes its own
// byte order, so every codec names it.

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

namespace orsa {

struct TableRow {
    uint16_t Volume = 0; // litres; 60000 or more marks an empty row
    uint16_t Value = 0;  // level N or frequency F
};

constexpr int kTableRows = 128;
constexpr int kRowsPerGroup = 4;
constexpr int kRowGroupBytes = 16;
constexpr int kLastGroupStart = kTableRows - kRowsPerGroup; // 124
constexpr uint16_t kEmptyRowVolume = 60000;
// The largest volume a row can hold: the sensor takes a row from kEmptyRowVolume on for an empty one,
// so a table row above it would vanish from the table read back.
constexpr uint16_t kMaxTableVolume = kEmptyRowVolume - 1; // 59999 l

constexpr bool IsEmptyTableRow(const TableRow &row) {
    return row.Volume >= kEmptyRowVolume;
}

// The sensor's firmware build date word (bits 0..4 day, 5..8 month, 9..13 year - 2000) as YYYYMMDD.
QString FirmwareDateText(uint16_t word);
// "major.minor.build" in decimal.
QString FirmwareVersionText(uint8_t major, uint8_t minor, uint16_t build);

// First value byte of a settings change stamp: bits 4..7 the speed code, bits 0..1 the output mode.
uint8_t SettingsValueByte(uint8_t speedCode, int outMode);

// The analog output as a change stamp carries it: the low 40 bits of vdd * 2^26 + vmin * 2^13 + vmax,
// least significant byte first.
struct AnalogOutput {
    uint16_t vdd = 0;
    uint16_t vmin = 0;
    uint16_t vmax = 0;
    bool operator==(const AnalogOutput &) const = default;
};
std::array<uint8_t, 5> PackAnalogOutput(const AnalogOutput &value);
AnalogOutput UnpackAnalogOutput(const uint8_t *bytes);
// The sensor's limits: 4500 <= vdd <= 5500, vmin < vmax < vdd, vmax - vmin >= 1000.
bool AnalogOutputValid(const AnalogOutput &value);

// Four table rows as they travel (volume then value of each row, least significant byte first).
void EncodeRowGroup(const TableRow *rows, uint8_t *out);
void DecodeRowGroup(const uint8_t *bytes, TableRow *rows);

// One record of the sensor's change log as read back (16 bytes).
struct LogRecord {
    uint8_t year = 0; // years since 2000
    uint8_t month = 0;
    uint8_t day = 0; // 0xFF marks a damaged record
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    uint32_t pcId = 0;
    uint8_t type = 0;
    std::array<uint8_t, 5> values{};

    bool damaged() const { return day == 0xFF; }
};
constexpr std::size_t kLogRecordBytes = 16;
LogRecord DecodeLogRecord(const uint8_t *bytes);

// The change log's counters as the summary reply carries them (7 data bytes).
struct LogSummary {
    uint16_t powerOnCount = 0;
    uint16_t changeCount = 0;
    uint32_t workTime = 0; // tenths of an hour, 24 bits
};
LogSummary DecodeLogSummary(const uint8_t *bytes);

// Which records a log load reads: all of them while the ring has not wrapped, otherwise all 256
// starting after the newest. Indexes run on modulo 256.
struct LogWindow {
    uint8_t first = 0;
    int count = 0;
};
LogWindow ChangeLogWindow(uint16_t changeCount);

// The PC identifier derived from the text of a machine-id file: its first eight hexadecimal digits,
// or a hash of its first line when it does not begin with eight of them; 0 for an empty text.
uint32_t PcIdFromMachineId(QByteArrayView text);

// Level N (30 empty .. 4095 full) as a percentage 0..100, rounded.
int LevelPercent(uint16_t levelN);

} // namespace orsa
