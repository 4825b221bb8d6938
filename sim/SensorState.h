#pragma once

// Everything a sensor remembers, in the simulator's own terms. Public so that tests and the control
// interface can inspect and preset it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orsa::sim {

constexpr std::size_t kTableCapacity = 128;
constexpr std::size_t kLogCapacity = 256;
constexpr std::size_t kLogRecordSize = 16;
constexpr std::size_t kBootBlockSize = 64;
constexpr std::size_t kBootMaxBlocks = 637; // the largest firmware file holds 638 blocks, trailer included
constexpr uint16_t kEmptyRowField = 0xFFFF;

using Password = std::array<uint8_t, 4>;
using LogRecord = std::array<uint8_t, kLogRecordSize>;

struct TableRow {
    uint16_t volume = kEmptyRowField;
    uint16_t value = kEmptyRowField;
    bool operator==(const TableRow &) const = default;
};

// The settings a factory reset brings back.
struct OutputSettings {
    uint8_t outMode = 0;
    uint8_t outInterval = 1;
    uint8_t filterTime = 15;
    uint16_t freqOutMax = 2000;
    bool pullUp = false;
    uint16_t dacVdd = 5000;
    uint16_t dacVMin = 500;
    uint16_t dacVMax = 4500;
    bool operator==(const OutputSettings &) const = default;
};

struct BootloaderState {
    bool active = false;         // the sensor runs its bootloader
    uint16_t blocksReceived = 0; // blocks of the transfer in progress or of the last one
    std::vector<uint8_t> image;  // their bytes
    bool imageComplete = false;  // the last transfer was finished with 0x42
};

struct SensorState {
    uint8_t address = 1;
    uint32_t baud = 19200;

    int8_t temperature = 21;
    uint32_t rawFreq = 90000;
    bool stable = true;

    OutputSettings output;
    Password password{};
    Password masterPassword{};
    bool unlocked = false; // the previous request was an accepted settings password

    uint32_t serialNumber = 0;
    uint16_t deltaStab = 0;
    uint16_t fwDate = 0; // bits 0..4 day, 5..8 month, 9..13 year - 2000
    uint8_t fwMajor = 0;
    uint8_t fwMinor = 0;
    uint16_t fwBuild = 0;

    uint8_t calibState = 0; // bit 0 empty tank, bit 1 full tank
    uint8_t calibError = 0;
    uint32_t freqEmpty = 0;
    uint32_t freqFull = 0;

    bool useTable = false;
    std::array<TableRow, kTableCapacity> staging{}; // rows written, not yet committed
    std::array<TableRow, kTableCapacity> table{};   // the table in effect
    uint8_t tableRows = 0;

    uint16_t powerOnCount = 0;
    uint16_t changeCount = 0; // records ever written; the ring holds the last 256
    uint32_t workTime = 0;    // tenths of an hour, 24 bits on the wire
    std::array<LogRecord, kLogCapacity> log{};

    BootloaderState boot;
};

// How a simulated sensor leaves the factory.
struct SensorConfig {
    uint8_t address = 1;
    uint32_t baud = 19200;
    std::string password;       // empty: the configurator's factory default
    std::string masterPassword; // empty: kDefaultMasterPassword
    bool bootloader = false;    // starts in its bootloader, waiting for firmware
};

constexpr const char *kDefaultMasterPassword = "1234";

// Packs a date the way the firmware reports its build date.
uint16_t PackFirmwareDate(int year, int month, int day);

// A sensor as configured: calibrated (empty 100000 Hz, full 80000 Hz), firmware 3.2.17 of
// 5 March 2019, a few change-log records, no tare table. The passwords must be 4 bytes long.
SensorState FactoryState(const SensorConfig &config);

// Text of at most four bytes as a password; false if it is not exactly four bytes.
bool ParsePassword(const std::string &text, Password &out);

} // namespace orsa::sim
