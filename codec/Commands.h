#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace orsa {

// Command codes of the sensor and its bootloader.
enum Command : uint8_t {
    CmdReadLiveData = 0x06,
    CmdWriteOutInterval = 0x13,
    CmdWriteOutMode = 0x17,
    CmdBootStart = 0x40,
    CmdBootBlock = 0x41,
    CmdBootFinish = 0x42,
    CmdReadRawFreq = 0x6E,
    CmdWriteAddress = 0x80,
    CmdWriteTableRows = 0x8C,
    CmdClearTable = 0x8E,
    CmdCommitTable = 0x8F,
    CmdReadTableRows = 0x91,
    CmdWriteFilterAndFreqMax = 0x92,
    CmdIdentify = 0x93,
    CmdReadFirmwareInfo = 0x94,
    CmdRestart = 0x95,
    CmdReadCalibState = 0x96,
    CmdCalibrate = 0x97,
    CmdReadLogSummary = 0x99,
    CmdReadLogRecord = 0x9A,
    CmdSendChangeStamp = 0x9B,
    CmdCheckPassword = 0xAA,
    CmdChangePassword = 0xAB,
    CmdMasterReset = 0xAC,
    CmdWriteSerialNumber = 0xAF,
    CmdReadSerialNumber = 0xB0,
    CmdWriteSpeed = 0xB1,
    CmdReadCalibFreqs = 0xB2,
    CmdReadDeltaStab = 0xB3,
    CmdWriteDeltaStab = 0xB4,
    CmdReadPullUp = 0xB5,
    CmdWritePullUp = 0xB6,
    CmdWriteAnalogOutput = 0xB8,
    CmdWriteUseTable = 0xBA,
    CmdWriteManualCalib = 0xBB,
    CmdFactoryReset = 0xBC,
};

struct CommandInfo {
    uint8_t code;
    uint8_t payloadBytes; // bytes after the command byte; for the change stamp the fixed part (10)
    uint8_t replyLength;  // the only reply length that counts as success
    bool variablePayload; // the change stamp carries 1..6 change bytes after its fixed part
    // The command only reads (identity, live data, table rows, log records, raw frequency and the
    // other reads): such a request may be sent again after a lost reply without changing anything.
    bool readOnly;
};

// The change stamp's change bytes after its fixed part, type byte included: at most this many.
constexpr std::size_t kStampMaxChangeBytes = 6;

// The command's row of the protocol table, or nothing for an unknown code.
std::optional<CommandInfo> FindCommand(uint8_t code);

// Whether payload (bytes long, after the command byte) is what the table gives the command: its
// payloadBytes exactly, or for the change stamp the fixed part and the change bytes of its type.
bool PayloadFits(const CommandInfo &info, const uint8_t *payload, std::size_t bytes);

// The whole table, for the code that walks every command (the simulator's checks, the tests).
const CommandInfo *CommandTableBegin();
const CommandInfo *CommandTableEnd();

// Whether the request may be sent again after a lost or spoilt reply: a read; the tare-row write,
// which only stages four rows at their place (the same rows again change nothing, and nothing takes
// effect before the commit); the password check, which only opens the sensor for the next request.
// Every other write changes the sensor once per request.
bool IsRepeatableCommand(uint8_t code);

// Change stamp: number of change bytes (type byte included) that follow the fixed part for a
// change type, or 0 when the type is not one the configurator writes.
std::size_t StampChangeBytes(uint8_t changeType);

// Line speeds the sensor supports and their codes (speed / 9600).
constexpr uint32_t kSpeeds[] = {9600, 19200, 38400, 57600, 115200};
uint8_t SpeedCode(uint32_t baud);     // 0 for a speed outside the five
uint32_t SpeedFromCode(uint8_t code); // 0 for an unknown code

} // namespace orsa
