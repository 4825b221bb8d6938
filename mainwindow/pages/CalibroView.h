#pragma once

// What the Calibration page shows for the sensor's calibration state and level stability, worked out
// without widgets.

#include <QString>

#include <cstdint>

namespace orsa {

// Panel colours as 0xRRGGBB: a calibrated point or a stable level, and the opposite.
inline constexpr uint32_t kCalibGoodRgb = 0xC8FFC8;
inline constexpr uint32_t kCalibBadRgb = 0xFFC8C8;

// Bits of the sensor's calibration state.
inline constexpr uint8_t kCalibEmptyBit = 0x01;
inline constexpr uint8_t kCalibFullBit = 0x02;

// One column of the page: the point's state text, its frequency text and the panels' colour.
struct CalibPointView {
    bool calibrated = false;
    QString state; // "Калиброван" / "Не калиброван"
    QString value; // "100000 Гц" / "нет данных"
    uint32_t rgb = kCalibBadRgb;
};
CalibPointView CalibPointOf(uint8_t calibState, uint8_t bit, uint32_t freq);

// The stability panel: "Уровень стабилен: 90000 Гц" and its colour.
struct StabilityView {
    QString text;
    uint32_t rgb = kCalibBadRgb;
};
StabilityView StabilityOf(bool levelStable, uint32_t rawFreq);

} // namespace orsa
