// Identification and the reads of the General page.

#include "catalog/uresstr.h"
#include "codec/Commands.h"
#include "codec/Frame.h"
#include "protocol/TDUT.h"

namespace orsa {

namespace {

constexpr uint8_t kStableMark = 0x37;

// High byte first: 00 01 E2 40 gives 123456. The casts come before the shifts so that a first byte
// of 80 or more does not reach an int's sign bit.
uint32_t be32(const uint8_t *bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

} // namespace

bool TDUT::Identify() {
    tx()[2] = CmdIdentify;
    if (run(1) != 10)
        return false; // the search asks silent addresses: no report
    const uint8_t *d = rx() + 3;
    OutMode = d[0];
    OutInterval = d[1];
    FilterInterval = d[2];
    // High byte first here: 03 FF gives 1023. ReadLiveData takes its words the other way round.
    FreqOutMax = static_cast<uint16_t>((d[3] << 8) | d[4]);
    BootMode = d[5];
    return true;
}

bool TDUT::ReadLiveData() {
    tx()[2] = CmdReadLiveData;
    const uint16_t result = run(1);
    // Tested before the length, as silence has its own message and would otherwise be reported as
    // a data error.
    if (result == kTrNoReply) {
        report(StatError, msg(msg_dutcmd_not_ack));
        return false;
    }
    if (result != 9)
        return dataError();
    const uint8_t *d = rx() + 3;
    // The byte is signed: F6 is 246 unsigned but means -10.
    Temperature = static_cast<int8_t>(d[0]);
    // Low byte first: E8 03 gives 1000.
    LevelN = static_cast<uint16_t>(d[1] | (d[2] << 8));
    FreqF = static_cast<uint16_t>(d[3] | (d[4] << 8));
    if (m_host)
        m_host->LiveDataShown(FormatLiveData(Temperature, LevelN, FreqF));
    return true;
}

bool TDUT::ReadRawFreq() {
    tx()[2] = CmdReadRawFreq;
    if (run(1) != 9)
        return dataError();
    RawFreq = be32(rx() + 3);
    // Only this exact mark counts as stable; any other value reads as not stable.
    LevelStable = rx()[7] == kStableMark;
    return true;
}

bool TDUT::ReadFirmwareInfo() {
    tx()[2] = CmdReadFirmwareInfo;
    if (run(1) != 10)
        return dataError();
    const uint8_t *d = rx() + 3;
    // The date word and the last version word come low byte first, the two version bytes between
    // them singly.
    FwDate = FirmwareDateText(static_cast<uint16_t>(d[0] | (d[1] << 8)));
    FwVersion = FirmwareVersionText(d[2], d[3], static_cast<uint16_t>(d[4] | (d[5] << 8)));
    return true;
}

bool TDUT::ReadSerialNumber() {
    tx()[2] = CmdReadSerialNumber;
    if (run(1) != 8)
        return dataError();
    SerialNumber = be32(rx() + 3);
    return true;
}

bool TDUT::ReadPullUp() {
    tx()[2] = CmdReadPullUp;
    if (run(1) != 5)
        return dataError();
    // Any value but 0 counts as on, though WritePullUp sends just 0 or 1.
    PullUp = rx()[3] != 0;
    return true;
}

} // namespace orsa
