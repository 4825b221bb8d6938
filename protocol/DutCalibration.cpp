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
    CommandChange change(*this, ChangeOperation::Calibration, QStringLiteral("calibration"), QString(),
                         kind == CalibEmpty  ? QStringLiteral("empty")
                         : kind == CalibFull ? QStringLiteral("full")
                                             : QStringLiteral("reset"));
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
        change.done = true;
        return true;
    case CalibEmpty:
    case CalibFull:
        if ((state & kind) == 0 || CalibError != 0)
            return false;
        CalibState = state;
        stamp(kind == CalibEmpty ? ChangeCalibEmpty : ChangeCalibFull);
        change.done = true;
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
    CommandChange change(*this, ChangeOperation::ManualCalibration);
    const uint32_t before = point == 0 ? FreqEmpty : FreqFull;
    change.add(point == 0 ? QStringLiteral("freqEmpty") : QStringLiteral("freqFull"),
               before != 0 ? QString::number(before) : QString(), QString::number(hz));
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
    change.done = true;
    return true;
}

} // namespace orsa
