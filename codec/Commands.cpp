/*
 * Keeps the sensor protocol's command table and answers questions about requests from it.
 * FindCommand looks up a row, PayloadFits measures a request against such a row, and
 * IsRepeatableCommand combines the row's read-only flag with two exceptions. StampChangeBytes
 * supplies the length rule for the change stamp, the one row with a variable payload. The speed
 * conversions at the end use only kSpeeds, and nothing here holds state that changes.
 */
#include "Commands.h"

#include <array>

namespace orsa {

namespace {

// code, payload bytes, reply length, variable payload, read-only
constexpr std::array<CommandInfo, 36> kCommands{{
    {CmdReadLiveData, 0, 9, false, true},
    {CmdWriteOutInterval, 1, 5, false, false},
    {CmdWriteOutMode, 1, 5, false, false},
    {CmdBootStart, 0, 5, false, false},
    {CmdBootBlock, 66, 5, false, false},
    {CmdBootFinish, 1, 5, false, false},
    {CmdReadRawFreq, 0, 9, false, true},
    {CmdWriteAddress, 1, 5, false, false},
    {CmdWriteTableRows, 17, 5, false, false},
    {CmdClearTable, 0, 5, false, false},
    {CmdCommitTable, 1, 5, false, false},
    {CmdReadTableRows, 1, 20, false, true},
    {CmdWriteFilterAndFreqMax, 4, 5, false, false},
    {CmdIdentify, 0, 10, false, true},
    {CmdReadFirmwareInfo, 0, 10, false, true},
    {CmdRestart, 3, 5, false, false},
    {CmdReadCalibState, 0, 12, false, true},
    {CmdCalibrate, 1, 7, false, false},
    {CmdReadLogSummary, 0, 11, false, true},
    {CmdReadLogRecord, 1, 20, false, true},
    {CmdSendChangeStamp, 10, 5, true, false},
    {CmdCheckPassword, 4, 5, false, false},
    {CmdChangePassword, 4, 5, false, false},
    {CmdMasterReset, 4, 5, false, false},
    {CmdWriteSerialNumber, 4, 7, false, false},
    {CmdReadSerialNumber, 0, 8, false, true},
    {CmdWriteSpeed, 1, 5, false, false},
    {CmdReadCalibFreqs, 0, 10, false, true},
    {CmdReadDeltaStab, 0, 6, false, true},
    {CmdWriteDeltaStab, 2, 5, false, false},
    {CmdReadPullUp, 0, 5, false, true},
    {CmdWritePullUp, 1, 5, false, false},
    {CmdWriteAnalogOutput, 6, 5, false, false},
    {CmdWriteUseTable, 1, 5, false, false},
    {CmdWriteManualCalib, 5, 7, false, false},
    {CmdFactoryReset, 0, 5, false, false},
}};

} // namespace

std::optional<CommandInfo> FindCommand(uint8_t code) {
    // The scan relies on no order among the rows; if a code stood twice, the first row would win.
    for (const CommandInfo &info : kCommands)
        if (info.code == code)
            return info;
    return std::nullopt;
}

// For a command of fixed length only the byte count is compared and payload itself is not read.
bool PayloadFits(const CommandInfo &info, const uint8_t *payload, std::size_t bytes) {
    if (!info.variablePayload)
        return bytes == info.payloadBytes;
    // Must stay ahead of the type byte's read: with a fixed part of 10, only 11 to 16 bytes get
    // past, so payload[10] exists.
    if (bytes <= info.payloadBytes || bytes > info.payloadBytes + kStampMaxChangeBytes)
        return false;
    // A type the configurator does not write has no length of its own: any of 1..6 bytes.
    const std::size_t typed = StampChangeBytes(payload[info.payloadBytes]);
    // Type 1 has 2 change bytes, so exactly 12 bytes fit; type 7 has 6 and needs 16.
    return typed == 0 || bytes == info.payloadBytes + typed;
}

const CommandInfo *CommandTableBegin() {
    return kCommands.data();
}

const CommandInfo *CommandTableEnd() {
    // One past the last row: a bound for the loop, not to be dereferenced.
    return kCommands.data() + kCommands.size();
}

bool IsRepeatableCommand(uint8_t code) {
    const std::optional<CommandInfo> info = FindCommand(code);
    // An unknown code has no row and so counts as not repeatable.
    return (info && info->readOnly) || code == CmdWriteTableRows || code == CmdCheckPassword;
}

// A count of 1 means the type byte stands alone. A type left out of these cases returns 0, which
// makes PayloadFits accept any of the permitted lengths for it.
std::size_t StampChangeBytes(uint8_t changeType) {
    switch (changeType) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 8:
    case 9:
    case 16:
        return 1;
    case 1:
    case 12:
    case 14:
        return 2;
    case 7:
    case 13:
    case 15:
        return 6;
    default:
        return 0;
    }
}

uint8_t SpeedCode(uint32_t baud) {
    // The division runs only for a listed speed: 115200 gives 12, while 28800 gives 0 although it
    // would divide evenly to 3.
    for (uint32_t speed : kSpeeds)
        if (speed == baud)
            return static_cast<uint8_t>(baud / 9600);
    return 0;
}

uint32_t SpeedFromCode(uint8_t code) {
    const uint32_t baud = uint32_t{code} * 9600;
    // The round trip through SpeedCode rejects codes whose product is no listed speed: 6 gives
    // 57600, but 3 makes 28800 and returns 0.
    return SpeedCode(baud) != 0 ? baud : 0;
}

} // namespace orsa
