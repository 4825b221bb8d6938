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
    const Reply d = run(CmdIdentify);
    if (!d)
        return false; // the search asks silent addresses: no report
    OutMode = d[0];
    OutInterval = d[1];
    FilterInterval = d[2];
    FreqOutMax = static_cast<uint16_t>((d[3] << 8) | d[4]);
    BootMode = d[5];
    return true;
}

bool TDUT::ReadLiveData() {
    const Reply d = run(CmdReadLiveData);
    if (!d && m_lastResult == kTrNoReply) {
        report(StatError, msg(msg_dutcmd_not_ack));
        return false;
    }
    if (!d)
        return dataError();
    Temperature = static_cast<int8_t>(d[0]);
    LevelN = static_cast<uint16_t>(d[1] | (d[2] << 8));
    FreqF = static_cast<uint16_t>(d[3] | (d[4] << 8));
    if (m_host)
        m_host->LiveDataShown(FormatLiveData(Temperature, LevelN, FreqF));
    return true;
}

bool TDUT::ReadRawFreq() {
    const Reply d = run(CmdReadRawFreq);
    if (!d)
        return dataError();
    RawFreq = be32(d.data);
    LevelStable = d[4] == kStableMark;
    return true;
}

bool TDUT::ReadFirmwareInfo() {
    const Reply d = run(CmdReadFirmwareInfo);
    if (!d)
        return dataError();
    FwDate = FirmwareDateText(static_cast<uint16_t>(d[0] | (d[1] << 8)));
    FwVersion = FirmwareVersionText(d[2], d[3], static_cast<uint16_t>(d[4] | (d[5] << 8)));
    return true;
}

bool TDUT::ReadSerialNumber() {
    const Reply d = run(CmdReadSerialNumber);
    if (!d)
        return dataError();
    SerialNumber = be32(d.data);
    return true;
}

bool TDUT::ReadPullUp() {
    const Reply d = run(CmdReadPullUp);
    if (!d)
        return dataError();
    PullUp = d[0] != 0;
    return true;
}

} // namespace orsa
