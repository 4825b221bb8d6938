#include "Commands.h"

#include <array>

namespace orsa {

namespace {

constexpr std::array<CommandInfo, 36> kCommands{{
    {CmdReadLiveData, 0, 9, false},
    {CmdWriteOutInterval, 1, 5, false},
    {CmdWriteOutMode, 1, 5, false},
    {CmdBootStart, 0, 5, false},
    {CmdBootBlock, 66, 5, false},
    {CmdBootFinish, 1, 5, false},
    {CmdReadRawFreq, 0, 9, false},
    {CmdWriteAddress, 1, 5, false},
    {CmdWriteTableRows, 17, 5, false},
    {CmdClearTable, 0, 5, false},
    {CmdCommitTable, 1, 5, false},
    {CmdReadTableRows, 1, 20, false},
    {CmdWriteFilterAndFreqMax, 4, 5, false},
    {CmdIdentify, 0, 10, false},
    {CmdReadFirmwareInfo, 0, 10, false},
    {CmdRestart, 3, 5, false},
    {CmdReadCalibState, 0, 12, false},
    {CmdCalibrate, 1, 7, false},
    {CmdReadLogSummary, 0, 11, false},
    {CmdReadLogRecord, 1, 20, false},
    {CmdSendChangeStamp, 10, 5, true},
    {CmdCheckPassword, 4, 5, false},
    {CmdChangePassword, 4, 5, false},
    {CmdMasterReset, 4, 5, false},
    {CmdWriteSerialNumber, 4, 7, false},
    {CmdReadSerialNumber, 0, 8, false},
    {CmdWriteSpeed, 1, 5, false},
    {CmdReadCalibFreqs, 0, 10, false},
    {CmdReadDeltaStab, 0, 6, false},
    {CmdWriteDeltaStab, 2, 5, false},
    {CmdReadPullUp, 0, 5, false},
    {CmdWritePullUp, 1, 5, false},
    {CmdWriteAnalogOutput, 6, 5, false},
    {CmdWriteUseTable, 1, 5, false},
    {CmdWriteManualCalib, 5, 7, false},
    {CmdFactoryReset, 0, 5, false},
}};

} // namespace

std::optional<CommandInfo> FindCommand(uint8_t code) {
    for (const CommandInfo &info : kCommands)
        if (info.code == code)
            return info;
    return std::nullopt;
}

bool IsReadOnlyCommand(uint8_t code) {
    switch (code) {
    case CmdReadLiveData:
    case CmdReadRawFreq:
    case CmdReadTableRows:
    case CmdIdentify:
    case CmdReadFirmwareInfo:
    case CmdReadCalibState:
    case CmdReadLogSummary:
    case CmdReadLogRecord:
    case CmdReadSerialNumber:
    case CmdReadCalibFreqs:
    case CmdReadDeltaStab:
    case CmdReadPullUp:
        return true;
    default:
        return false;
    }
}

bool IsRepeatableCommand(uint8_t code) {
    return IsReadOnlyCommand(code) || code == CmdWriteTableRows || code == CmdCheckPassword;
}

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
    for (uint32_t speed : kSpeeds)
        if (speed == baud)
            return static_cast<uint8_t>(baud / 9600);
    return 0;
}

uint32_t SpeedFromCode(uint8_t code) {
    const uint32_t baud = uint32_t{code} * 9600;
    return SpeedCode(baud) != 0 ? baud : 0;
}

} // namespace orsa
