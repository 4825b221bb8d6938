#pragma once

// One simulated sensor: request frames in, reply frames out, with all the state a real sensor keeps.
// No I/O and no threads: the bus (or a test) decides when and at which line speed it is asked.

#include "SensorState.h"
#include "codec/LevelCalc.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace orsa::sim {

using Bytes = std::vector<uint8_t>;

// Status bytes of the replies that carry one.
enum SensorStatus : uint8_t {
    StatusOk = 0,
    StatusRefused = 1,   // a value out of range, a wrong password or code, a block out of order
    StatusSpeedSet = 5,  // the answer to a speed change and to a serial-number write
    StatusLocked = 0xFF, // a guarded command without an accepted settings password just before
};

// Calibration error codes (the third data byte of calibration replies).
enum CalibErrorCode : uint8_t {
    CalibOk = 0,
    CalibNotStable = 1,
    CalibReversed = 2,
    CalibTooClose = 3,
    CalibBadRequest = 4, // unknown point or a frequency outside 1 .. 0xFFFFFF Hz
};

// True for the commands that need an accepted settings password in the request just before.
bool IsGuardedCommand(uint8_t command);
// True for the commands whose reply begins with a status byte.
bool CarriesStatus(uint8_t command);

class SensorModel {
public:
    explicit SensorModel(const SensorConfig &config = {});
    explicit SensorModel(const SensorState &state);

    // The reply frame to a request frame, or nothing when the sensor stays silent: a bad checksum,
    // a wrong length, another address, an unknown command, or a normal command while the bootloader
    // runs. The settings password unlocks exactly the next request this sensor accepts.
    std::optional<Bytes> handle(const uint8_t *frame, std::size_t length);
    std::optional<Bytes> handle(const Bytes &frame) { return handle(frame.data(), frame.size()); }

    // True when the frame is well formed and addressed to this sensor (its address or 255).
    bool accepts(const uint8_t *frame, std::size_t length) const;

    SensorState &state() { return m_state; }
    const SensorState &state() const { return m_state; }

    // The level the sensor reports for its present raw frequency.
    LevelReading level() const;

    // Makes the sensor refuse a command: commands with a status byte answer it with `status` (a
    // calibration reply also as its error code) and change nothing; read commands stay silent. The
    // first `acceptFirst` of them are still served as usual (a refusal in the middle of a transfer).
    void refuse(uint8_t command, uint8_t status, int acceptFirst = 0);
    // Makes the sensor ignore a command altogether.
    void ignore(uint8_t command);
    void allow(uint8_t command);
    void allowAll();

private:
    struct Refusal {
        bool silent = false;
        uint8_t status = StatusRefused;
        int acceptFirst = 0; // requests still served before the refusal starts
    };
    using Reply = std::optional<Bytes>; // reply data bytes, or silence

    Reply dispatch(uint8_t command, const uint8_t *payload, std::size_t size);
    Reply refusalData(uint8_t command, uint8_t status) const;

    // Identity, live data, settings, passwords and service commands.
    Bytes identify() const;
    Bytes liveData() const;
    Bytes rawFrequency() const;
    Bytes firmwareInfo() const;
    Bytes serialNumber() const;
    Bytes writeSerialNumber(const uint8_t *payload);
    Bytes writeAddress(uint8_t address);
    Bytes writeSpeed(uint8_t code);
    Bytes writeOutMode(uint8_t mode);
    Bytes writeOutInterval(uint8_t seconds);
    Bytes writeFilterAndFreqMax(const uint8_t *payload);
    Bytes writePullUp(uint8_t on);
    Bytes checkPassword(const uint8_t *payload);
    Bytes changePassword(const uint8_t *payload);
    Bytes masterReset(const uint8_t *payload);
    Bytes restart(const uint8_t *payload);
    Bytes factoryReset();
    Bytes deltaStab() const;
    Bytes writeDeltaStab(const uint8_t *payload);
    Bytes writeAnalogOutput(const uint8_t *payload);

    // Calibration.
    Bytes calibState() const;
    Bytes calibFrequencies() const;
    Bytes calibrate(uint8_t kind);
    Bytes manualCalibrate(const uint8_t *payload);
    uint8_t checkCalibPoint(uint8_t point, uint32_t freq) const;
    Bytes calibReply(uint8_t error);

    // Tare table and change log.
    Bytes writeTableRows(const uint8_t *payload);
    Bytes commitTable(uint8_t count);
    Bytes clearTable();
    Bytes readTableRows(uint8_t start) const;
    Bytes writeUseTable(uint8_t on);
    Bytes logSummary() const;
    Bytes logRecord(uint8_t index) const;
    Bytes storeChangeStamp(const uint8_t *payload, std::size_t size);

    // Bootloader.
    Bytes bootStart();
    Reply bootBlock(const uint8_t *payload);
    Reply bootFinish();

    SensorState m_state;
    std::map<uint8_t, Refusal> m_refusals;
};

} // namespace orsa::sim
