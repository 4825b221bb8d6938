// Calibration on an empty and a full tank, by the present level or by a frequency typed in.

#include "codec/Commands.h"
#include "protocol/TDUT.h"

namespace orsa {

namespace {

// High byte first: 01 86 A0 gives 100000.
uint32_t be24(const uint8_t *bytes) {
    return (uint32_t{bytes[0]} << 16) | (uint32_t{bytes[1]} << 8) | bytes[2];
}

} // namespace

bool TDUT::ReadCalibState() {
    tx()[2] = CmdReadCalibState;
    // The argument counts the command byte and its data; the result is the reply's length, or a
    // kTr code that does not match it.
    if (run(1) != 12)
        return dataError();
    CalibState = rx()[3];
    TableRows = rx()[4];
    CalibError = rx()[10];
    return true;
}

bool TDUT::Calibrate(uint8_t kind) {
    CommandChange change(*this, ChangeOperation::Calibration, QStringLiteral("calibration"), QString(),
                         kind == CalibEmpty  ? QStringLiteral("empty")
                         : kind == CalibFull ? QStringLiteral("full")
                                             : QStringLiteral("reset"));
    if (!passwordGuard())
        return false;
    tx()[2] = CmdCalibrate;
    tx()[3] = kind;
    if (run(2) != 7)
        return dataError();
    const uint8_t state = rx()[4];
    CalibError = rx()[5];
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
    tx()[2] = CmdReadCalibFreqs;
    if (run(1) != 10)
        return dataError();
    FreqFull = be24(rx() + 3);
    FreqEmpty = be24(rx() + 6);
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
    tx()[2] = CmdWriteManualCalib;
    std::copy(std::begin(values), std::end(values), tx() + 3);
    if (run(6) != 7)
        return dataError();
    CalibError = rx()[5];
    if (rx()[3] != 0)
        return false;
    stamp(ChangeManualCalib, values, std::size(values));
    change.done = true;
    return true;
}

} // namespace orsa
