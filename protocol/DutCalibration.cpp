// Calibration on an empty and a full tank, by the present level or by a frequency typed in.

#include "codec/Commands.h"
#include "protocol/TDUT.h"

namespace orsa {

namespace {

uint32_t be24(const uint8_t *bytes) {
    return (uint32_t{bytes[0]} << 16) | (uint32_t{bytes[1]} << 8) | bytes[2];
}

} // namespace

bool TDUT::ReadCalibState() {
    const Reply d = run(CmdReadCalibState);
    if (!d)
        return dataError();
    CalibState = d[0];
    TableRows = d[1];
    CalibError = d[7];
    return true;
}

bool TDUT::Calibrate(uint8_t kind) {
    if (!passwordGuard())
        return false;
    const Reply d = run(CmdCalibrate, {kind});
    if (!d)
        return dataError();
    const uint8_t state = d[1];
    CalibError = d[2];
    switch (kind) {
    case CalibReset:
        if (state != 0)
            return false;
        CalibState = 0;
        stamp(ChangeCalibReset);
        return true;
    case CalibEmpty:
    case CalibFull:
        if ((state & kind) == 0 || CalibError != 0)
            return false;
        CalibState = state;
        stamp(kind == CalibEmpty ? ChangeCalibEmpty : ChangeCalibFull);
        return true;
    default:
        return false;
    }
}

bool TDUT::ReadCalibFreqs() {
    const Reply d = run(CmdReadCalibFreqs);
    if (!d)
        return dataError();
    FreqFull = be24(d.data);
    FreqEmpty = be24(d.data + 3);
    return true;
}

bool TDUT::WriteManualCalib(uint8_t point, uint32_t hz) {
    if (!passwordGuard())
        return false;
    const uint8_t values[] = {static_cast<uint8_t>(point + 1), static_cast<uint8_t>(hz),
                              static_cast<uint8_t>(hz >> 8), static_cast<uint8_t>(hz >> 16),
                              static_cast<uint8_t>(hz >> 24)};
    const Reply d = run(CmdWriteManualCalib, values, std::size(values));
    if (!d)
        return dataError();
    CalibError = d[2];
    if (d[0] != 0)
        return false;
    stamp(ChangeManualCalib, values, std::size(values));
    return true;
}

} // namespace orsa
