#pragma once

// What the tare page's level panel shows for one raw frequency: N and F in the captions of the two
// choice boxes, the level bar and its percentage, the raw frequency, in green when the readings
// have settled and in red otherwise.

#include "FreqSteady.h"
#include "codec/LevelCalc.h"

#include <QString>

#include <cstdint>

namespace orsa {

// Colours as 0xRRGGBB (QColor::fromRgb takes them as they are).
constexpr uint32_t kTareSteadyBarRgb = 0x00C800;
constexpr uint32_t kTareSteadyTextRgb = 0x00AA00;
constexpr uint32_t kTareUnsteadyRgb = 0xFF3C3C;

// The sensor's calibration as last read: what the level formula needs.
struct TareCalibration {
    uint8_t calibState = 0;
    uint32_t freqEmpty = 0;
    uint32_t freqFull = 0;
    uint16_t freqOutMax = 0;
};

struct TareLevelView {
    LevelReading reading;
    bool steady = false;
    uint32_t barRgb = kTareUnsteadyRgb;
    uint32_t textRgb = kTareUnsteadyRgb;
    QString levelCaption; // "Уровень (N) : 1836"
    QString freqCaption;  // "Частота (F) : 905"
    QString percentText;  // "44%"
    QString rawFreqText;  // "90000 Гц"
};

// Records rawFreq in history and computes the display.
TareLevelView renewTareLevel(FreqHistory &history, const TareCalibration &calibration, uint32_t rawFreq);

} // namespace orsa
