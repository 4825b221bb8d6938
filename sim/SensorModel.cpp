/*
 * Turns one request frame into at most one reply frame. A request passes the address and checksum
 * test, the bootloader filter, any refusal set up by a test and the password lock, in that order,
 * before dispatch hands its payload to a handler. Handlers work on the shared m_state and return
 * only data bytes; handle() adds the framing. An empty result at any stage means silence on the
 * line.
 */
#include "SensorModel.h"

#include "RequestFraming.h"
#include "codec/Commands.h"
#include "codec/Frame.h"

#include <algorithm>

namespace orsa::sim {

namespace {

// Commands listed here are answered with StatusLocked unless the unlocked flag was set when the
// request arrived.
constexpr uint8_t kGuarded[] = {
    CmdWriteAddress,      CmdWriteSpeed,  CmdWriteOutMode,     CmdWriteOutInterval, CmdWriteFilterAndFreqMax,
    CmdWritePullUp,       CmdCalibrate,   CmdWriteManualCalib, CmdChangePassword,   CmdFactoryReset,
    CmdWriteAnalogOutput, CmdCommitTable, CmdClearTable,       CmdWriteUseTable};

// Replies to these begin with data instead of a status. A new command of that kind must be added
// here, or a refusal would answer it with a status byte.
constexpr uint8_t kReads[] = {CmdReadLiveData,     CmdReadRawFreq,    CmdReadTableRows,  CmdIdentify,
                              CmdReadFirmwareInfo, CmdReadCalibState, CmdReadLogSummary, CmdReadLogRecord,
                              CmdReadSerialNumber, CmdReadCalibFreqs, CmdReadDeltaStab,  CmdReadPullUp};

// What a sensor running its bootloader still understands.
constexpr uint8_t kBootloaderCommands[] = {CmdIdentify, CmdBootStart, CmdBootBlock, CmdBootFinish};

template <std::size_t N> bool contains(const uint8_t (&list)[N], uint8_t command) {
    return std::find(std::begin(list), std::end(list), command) != std::end(list);
}

} // namespace

bool IsGuardedCommand(uint8_t command) {
    return contains(kGuarded, command);
}

// Unknown commands yield false, which lets refusalData() use the table entry without testing it
// again.
bool CarriesStatus(uint8_t command) {
    return FindCommand(command).has_value() && !contains(kReads, command);
}

SensorModel::SensorModel(const SensorConfig &config) : m_state(FactoryState(config)) {}

SensorModel::SensorModel(const SensorState &state) : m_state(state) {}

bool SensorModel::accepts(const uint8_t *frame, std::size_t length) const {
    return IsWellFormedRequest(frame, length) &&
           (frame[1] == m_state.address || frame[1] == kBroadcastAddress);
}

std::optional<Bytes> SensorModel::handle(const uint8_t *frame, std::size_t length) {
    if (!accepts(frame, length))
        return std::nullopt;
    const uint8_t command = frame[2];
    const uint8_t replyAddress = m_state.address; // a new address applies after the reply
    const bool unlocked = m_state.unlocked;
    // The unlock is spent by any accepted frame, even one that is then refused or ignored.
    // Clearing it before dispatch keeps a flag that a handler sets for the next request.
    m_state.unlocked = false;

    Reply data;
    // This comes before the refusals, so a command dropped by the bootloader does not use up an
    // acceptFirst count.
    if (m_state.boot.active && !contains(kBootloaderCommands, command))
        return std::nullopt;
    const auto refusal = m_refusals.find(command);
    bool refused = refusal != m_refusals.end();
    // With acceptFirst 2, two requests count it down to 0 and the third is refused. A request let
    // through here still has to pass the password lock.
    if (refused && refusal->second.acceptFirst > 0) {
        --refusal->second.acceptFirst;
        refused = false;
    }
    // A configured refusal takes precedence over the lock, so a test gets its chosen status even
    // without a password.
    if (refused)
        data = refusal->second.silent ? std::nullopt : refusalData(command, refusal->second.status);
    else if (IsGuardedCommand(command) && !unlocked)
        data = refusalData(command, StatusLocked);
    else
        data = dispatch(command, frame + 3, length - 4);
    if (!data)
        return std::nullopt;
    // The same four framing bytes surround the reply: 3 data bytes make a 7-byte frame. It carries
    // the address held before dispatch, so a client changing the address hears the answer from the
    // old one.
    Bytes reply(data->size() + 4);
    BuildReply(reply.data(), replyAddress, command, data->data(), data->size());
    return reply;
}

SensorModel::Reply SensorModel::refusalData(uint8_t command, uint8_t status) const {
    if (!CarriesStatus(command))
        return std::nullopt;
    // replyLength counts the whole frame, so a refusal is as long as a normal reply, padded with
    // zeros. The command table must leave room for one data byte, and for three in calibration
    // replies.
    const std::size_t dataBytes = FindCommand(command)->replyLength - 4u;
    Bytes data(dataBytes, 0);
    data[0] = status;
    if (command == CmdCalibrate || command == CmdWriteManualCalib) {
        // The calibration state is reported as it stands, since a refusal changes nothing.
        data[1] = m_state.calibState;
        data[2] = status; // read by the configurator as the reason
    }
    return data;
}

LevelReading SensorModel::level() const {
    // Computed afresh on each call, so a change made through state() shows at once.
    return ComputeLevel(m_state.calibState, m_state.freqEmpty, m_state.freqFull, m_state.output.freqOutMax,
                        m_state.rawFreq);
}

void SensorModel::refuse(uint8_t command, uint8_t status, int acceptFirst) {
    // Replaces any earlier entry for the command, including what was left of its acceptFirst
    // count.
    m_refusals[command] = Refusal{false, status, acceptFirst};
}

void SensorModel::ignore(uint8_t command) {
    // The status 0 is never sent, because handle() tests the silent flag first.
    m_refusals[command] = Refusal{true, 0};
}

void SensorModel::allow(uint8_t command) {
    m_refusals.erase(command);
}

void SensorModel::allowAll() {
    m_refusals.clear();
}

// Handlers index the payload without checking its size: accepts() has already matched the frame
// length to the command. Only the change stamp varies in length, so it alone receives size.
// Handlers returning Bytes always answer, while bootBlock() and bootFinish() may stay silent.
SensorModel::Reply SensorModel::dispatch(uint8_t command, const uint8_t *payload, std::size_t size) {
    switch (command) {
    case CmdReadLiveData:
        return liveData();
    case CmdWriteOutInterval:
        return writeOutInterval(payload[0]);
    case CmdWriteOutMode:
        return writeOutMode(payload[0]);
    case CmdBootStart:
        return bootStart();
    case CmdBootBlock:
        return bootBlock(payload);
    case CmdBootFinish:
        return bootFinish();
    case CmdReadRawFreq:
        return rawFrequency();
    case CmdWriteAddress:
        return writeAddress(payload[0]);
    case CmdWriteTableRows:
        return writeTableRows(payload);
    case CmdClearTable:
        return clearTable();
    case CmdCommitTable:
        return commitTable(payload[0]);
    case CmdReadTableRows:
        return readTableRows(payload[0]);
    case CmdWriteFilterAndFreqMax:
        return writeFilterAndFreqMax(payload);
    case CmdIdentify:
        return identify();
    case CmdReadFirmwareInfo:
        return firmwareInfo();
    case CmdRestart:
        return restart(payload);
    case CmdReadCalibState:
        return calibState();
    case CmdCalibrate:
        return calibrate(payload[0]);
    case CmdReadLogSummary:
        return logSummary();
    case CmdReadLogRecord:
        return logRecord(payload[0]);
    case CmdSendChangeStamp:
        return storeChangeStamp(payload, size);
    case CmdCheckPassword:
        return checkPassword(payload);
    case CmdChangePassword:
        return changePassword(payload);
    case CmdMasterReset:
        return masterReset(payload);
    case CmdWriteSerialNumber:
        return writeSerialNumber(payload);
    case CmdReadSerialNumber:
        return serialNumber();
    case CmdWriteSpeed:
        return writeSpeed(payload[0]);
    case CmdReadCalibFreqs:
        return calibFrequencies();
    case CmdReadDeltaStab:
        return deltaStab();
    case CmdWriteDeltaStab:
        return writeDeltaStab(payload);
    case CmdReadPullUp:
        return Bytes{static_cast<uint8_t>(m_state.output.pullUp ? 1 : 0)};
    case CmdWritePullUp:
        return writePullUp(payload[0]);
    case CmdWriteAnalogOutput:
        return writeAnalogOutput(payload);
    case CmdWriteUseTable:
        return writeUseTable(payload[0]);
    case CmdWriteManualCalib:
        return manualCalibrate(payload);
    case CmdFactoryReset:
        return factoryReset();
    default:
        // A command the table knows but this switch does not gets no reply.
        return std::nullopt;
    }
}

} // namespace orsa::sim
