#pragma once

#include <cstdint>

namespace orsa {

// N between the calibration points: kLevelEmpty on the empty tank's frequency, kLevelEmpty +
// kLevelSpan (4095) on the full tank's.
constexpr int kLevelEmpty = 30;
constexpr int kLevelSpan = 4065;
constexpr int kLevelFull = kLevelEmpty + kLevelSpan;

// The level the sensor derives from its raw measuring frequency: relative level N (30 empty ..
// 4095 full, 20 / 5000 / 6000 for the out-of-range cases), the output frequency F and the level in
// percent (0..100).
struct LevelReading {
    uint16_t n = 0;
    uint16_t f = 0;
    int percent = 0;
};

// Computes the reading exactly as the sensor firmware does, so that the simulator's live data and
// the tare page's display agree with a real sensor to the unit.
//
// A sensor not calibrated on both tanks (calibState != 3) reads N 2048, F 1000. With equal empty
// and full frequencies (or a zero frequency where the formula divides by it) the in-range case has
// no defined slope; it then reads as an empty tank (N 30, F 30, 0 %) instead of dividing by zero.
LevelReading ComputeLevel(uint8_t calibState, uint32_t freqEmpty, uint32_t freqFull, uint16_t freqOutMax,
                          uint32_t rawFreq);

// Integer quotient num / den rounded to the nearest integer, halves to the even neighbour.
// den must be positive.
int64_t DivRoundHalfEven(int64_t num, int64_t den);

} // namespace orsa
