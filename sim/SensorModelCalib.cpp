// Calibration commands of the simulated sensor.

#include "ByteOrder.h"
#include "SensorModel.h"

namespace orsa::sim {

namespace {

// The point codes double as bits of calibState: 1 for empty, 2 for full, 3 once both are set. The
// reset code is also 3, so it must be handled before a code is merged into the state.
constexpr uint8_t kPointEmpty = 1;
constexpr uint8_t kPointFull = 2;
constexpr uint8_t kReset = 3;
constexpr uint32_t kMaxCalibFreq = 0xFFFFFF; // reported in 24 bits

// Empty and full must lie at least 2 % of the empty-tank frequency apart.
bool tooClose(uint32_t freqEmpty, uint32_t freqFull) {
    // Needs full no higher than empty, or the unsigned difference wraps. With empty at 50000 the
    // margin is 1000: full at 49000 passes, 49001 is too close.
    return freqEmpty - freqFull < freqEmpty / 50;
}

} // namespace

Bytes SensorModel::calibState() const {
    Bytes data(8, 0);
    data[0] = m_state.calibState;
    data[1] = m_state.tableRows;
    data[2] = m_state.useTable ? 1 : 0;
    data[7] = m_state.calibError;
    return data;
}

Bytes SensorModel::calibFrequencies() const {
    Bytes data;
    PutBe24(data, m_state.freqFull);
    PutBe24(data, m_state.freqEmpty);
    return data;
}

// Whether freq may become the frequency of the point, given the other point if it is calibrated.
uint8_t SensorModel::checkCalibPoint(uint8_t point, uint32_t freq) const {
    if ((point != kPointEmpty && point != kPointFull) || freq == 0 || freq > kMaxCalibFreq)
        return CalibBadRequest;
    // Setting empty looks at bit 2, setting full at bit 1. A point may thus be recalibrated alone,
    // but is measured against the other.
    const bool otherSet = (m_state.calibState & (point == kPointEmpty ? 2 : 1)) != 0;
    if (!otherSet)
        return CalibOk;
    const uint32_t empty = point == kPointEmpty ? freq : m_state.freqEmpty;
    const uint32_t full = point == kPointFull ? freq : m_state.freqFull;
    // The frequency falls as the tank fills. This test must precede tooClose().
    if (full > empty)
        return CalibReversed;
    return tooClose(empty, full) ? CalibTooClose : CalibOk;
}

Bytes SensorModel::calibReply(uint8_t error) {
    // The error is kept for calibState() to report later. Callers update the state first, because
    // the reply includes it.
    m_state.calibError = error;
    return Bytes{error, m_state.calibState, error};
}

Bytes SensorModel::calibrate(uint8_t kind) {
    if (kind == kReset) {
        m_state.calibState = 0;
        m_state.freqEmpty = 0;
        m_state.freqFull = 0;
        return calibReply(CalibOk);
    }
    if (kind != kPointEmpty && kind != kPointFull)
        return calibReply(CalibBadRequest);
    // Only live calibration needs a stable reading; reset and manual entry do not.
    if (!m_state.stable)
        return calibReply(CalibNotStable);
    const uint8_t error = checkCalibPoint(kind, m_state.rawFreq);
    if (error != CalibOk)
        return calibReply(error);
    (kind == kPointEmpty ? m_state.freqEmpty : m_state.freqFull) = m_state.rawFreq;
    m_state.calibState |= kind;
    return calibReply(CalibOk);
}

Bytes SensorModel::manualCalibrate(const uint8_t *payload) {
    const uint8_t point = payload[0];
    // Arrives as 32 bits, so it can exceed the 24-bit limit that checkCalibPoint() enforces before
    // anything is stored.
    const uint32_t freq = GetLe32(payload + 1);
    const uint8_t error = checkCalibPoint(point, freq);
    if (error != CalibOk)
        return calibReply(error);
    (point == kPointEmpty ? m_state.freqEmpty : m_state.freqFull) = freq;
    m_state.calibState |= point;
    return calibReply(CalibOk);
}

} // namespace orsa::sim
