/*
 * Converts between the sensor's raw bytes and the values the program works with, and derives a few
 * display and identity values. The functions keep no state and do not check buffer lengths, so the
 * caller must supply the full size of each record. Byte order differs between formats and even
 * within one record, so a change to one codec cannot be copied to another.
 */
#include "Codecs.h"

#include <algorithm>
#include <cmath>

namespace orsa {

namespace {

constexpr int kLevelEmpty = 30;
constexpr int kLevelSpan = 4095 - kLevelEmpty;
constexpr uint64_t kAnalogFieldMask = 0x1FFF; // 13 bits each

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// FNV-1a: stable across runs and platforms, unlike the library's seeded hashes.
uint32_t fnv1a(QByteArrayView bytes) {
    uint32_t hash = 2166136261u;
    for (char c : bytes) {
        // The cast stops a signed char of 0x80 or above from being sign-extended into the upper 24
        // bits, which would change the hash between platforms.
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

uint16_t le16(const uint8_t *bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

} // namespace

// Word 0x2EB1 gives day 17, month 5 and year 2000 + 23: "20230517". The fields are not checked, so
// a zero word reads "20000000".
QString FirmwareDateText(uint16_t word) {
    const int day = word & 0x1F;
    const int month = (word >> 5) & 0x0F;
    const int year = 2000 + ((word >> 9) & 0x1F);
    return QString::number(year) + twoDigits(month) + twoDigits(day);
}

QString FirmwareVersionText(uint8_t major, uint8_t minor, uint16_t build) {
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(build);
}

// 115200 baud has code 12, so with mode 1 the byte is 12 * 16 + 1 = 0xC1.
uint8_t SettingsValueByte(uint8_t speedCode, int outMode) {
    return static_cast<uint8_t>(speedCode * 16 + outMode);
}

std::array<uint8_t, 5> PackAnalogOutput(const AnalogOutput &value) {
    // Each field must stay below 8192, or the sum carries into its neighbour. 5000, 500 and 4500
    // pack to 0x4E203E9194, sent as 94 91 3E 20 4E.
    const uint64_t packed = (uint64_t{value.vdd} << 26) + (uint64_t{value.vmin} << 13) + uint64_t{value.vmax};
    std::array<uint8_t, 5> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(packed >> (8 * i));
    return bytes;
}

AnalogOutput UnpackAnalogOutput(const uint8_t *bytes) {
    uint64_t packed = 0;
    // Starts at the last byte because it is the most significant.
    for (int i = 4; i >= 0; --i)
        packed = (packed << 8) | bytes[i];
    return AnalogOutput{static_cast<uint16_t>((packed >> 26) & kAnalogFieldMask),
                        static_cast<uint16_t>((packed >> 13) & kAnalogFieldMask),
                        static_cast<uint16_t>(packed & kAnalogFieldMask)};
}

bool AnalogOutputValid(const AnalogOutput &value) {
    return value.vdd >= 4500 && value.vdd <= 5500 && value.vmin < value.vmax && value.vmax < value.vdd &&
           value.vmax - value.vmin >= 1000;
}

// Reads four rows and writes 16 bytes; volume 300 with value 1000 becomes 2C 01 E8 03.
void EncodeRowGroup(const TableRow *rows, uint8_t *out) {
    for (int i = 0; i < kRowsPerGroup; ++i) {
        uint8_t *row = out + 4 * i;
        row[0] = static_cast<uint8_t>(rows[i].Volume);
        row[1] = static_cast<uint8_t>(rows[i].Volume >> 8);
        row[2] = static_cast<uint8_t>(rows[i].Value);
        row[3] = static_cast<uint8_t>(rows[i].Value >> 8);
    }
}

void DecodeRowGroup(const uint8_t *bytes, TableRow *rows) {
    for (int i = 0; i < kRowsPerGroup; ++i)
        rows[i] = TableRow{le16(bytes + 4 * i), le16(bytes + 4 * i + 2)};
}

LogRecord DecodeLogRecord(const uint8_t *bytes) {
    LogRecord record;
    record.year = bytes[0];
    record.month = bytes[1];
    record.day = bytes[2];
    record.hour = bytes[3];
    record.minute = bytes[4];
    record.second = bytes[5];
    // Most significant byte first, unlike the table rows.
    record.pcId = (uint32_t{bytes[6]} << 24) | (uint32_t{bytes[7]} << 16) | (uint32_t{bytes[8]} << 8) |
                  uint32_t{bytes[9]};
    record.type = bytes[10];
    std::copy(bytes + 11, bytes + 16, record.values.begin());
    return record;
}

LogSummary DecodeLogSummary(const uint8_t *bytes) {
    LogSummary summary;
    summary.powerOnCount = static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
    summary.changeCount = static_cast<uint16_t>((bytes[2] << 8) | bytes[3]);
    // The two counters above come high byte first, but this 24-bit value comes low byte first.
    summary.workTime = uint32_t{bytes[4]} | (uint32_t{bytes[5]} << 8) | (uint32_t{bytes[6]} << 16);
    return summary;
}

LogWindow ChangeLogWindow(uint16_t changeCount) {
    if (changeCount <= 255)
        return LogWindow{0, changeCount};
    // The cast wraps the start index: 300 changes give 45, and 511 give 255 + 1 = 256, which
    // becomes 0.
    return LogWindow{static_cast<uint8_t>(changeCount % 256 + 1), 256};
}

uint32_t PcIdFromMachineId(QByteArrayView text) {
    const qsizetype lineEnd = text.indexOf('\n');
    const QByteArrayView line = (lineEnd < 0 ? text : text.first(lineEnd)).trimmed();
    if (line.isEmpty())
        return 0;
    // The length test comes first so that the scan cannot run past a short line. Eight hexadecimal
    // digits always fit 32 bits, so the conversion needs no status.
    if (line.size() >= 8 && std::all_of(line.begin(), line.begin() + 8, isHexDigit))
        return line.first(8).toUInt(nullptr, 16);
    return fnv1a(line);
}

int LevelPercent(uint16_t levelN) {
    // Level 2062 gives 2032 * 100 / 4065, rounded to 50. Levels below 30 come out negative, hence
    // the signed arithmetic and the clamp.
    const double percent = std::round((int{levelN} - kLevelEmpty) * 100.0 / kLevelSpan);
    return std::clamp(static_cast<int>(percent), 0, 100);
}

} // namespace orsa
