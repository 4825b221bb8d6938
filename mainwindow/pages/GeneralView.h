#pragma once

// What the General page shows and writes, worked out without widgets: the line-speed list, the
// level gauge's percentage and colours, the identity texts and which settings a write must send.

#include "protocol/Codecs.h" // LevelPercent: the gauge's percentage of a level N

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace orsa {

class TDUT;

// Line speeds of the speed list, by item index.
inline constexpr std::array<uint32_t, 5> kPortSpeeds{9600, 19200, 38400, 57600, 115200};

// The list index of a line speed; -1 for a speed the list does not offer.
int SpeedIndex(uint32_t baud);
// The line speed of a list index; 0 for an index outside the list.
uint32_t SpeedAtIndex(int index);

// Gauge colours as 0xRRGGBB: the bar, and the percentage and raw-frequency labels.
struct GaugeColours {
    uint32_t bar = 0;
    uint32_t text = 0;
};
GaugeColours GaugeColoursFor(bool levelStable);

// "S/n: 000012345": the serial number with at least nine digits.
QString SerialNumberDigits(uint32_t serialNumber);
// "Fw: 3.2.17 - 05.03.2019".
QString FirmwareText(const QString &version, const QString &date);
// "123 Гц".
QString HertzText(uint32_t hz);
// The report on a setting outside the range the program writes: "... 75 (0..60)".
QString OutOfRangeText(int value, int minimum, int maximum);

// The operating settings as the page's controls hold them, or as the sensor object has them.
struct SettingsEdit {
    uint32_t speed = 0;
    uint8_t outInterval = 0;
    uint8_t filterInterval = 0;
    uint16_t freqOutMax = 0;
    int outMode = 0;
    bool pullUp = false;
};
SettingsEdit SettingsEditOf(const TDUT &sensor);

// The writes of a settings write, in the order they are sent.
enum class SettingsStep { Speed, OutInterval, FilterAndFreqMax, OutMode, PullUp };
// The steps whose values differ between the controls and the sensor object; averaging time and
// frequency maximum travel together, so a change of either sends both.
std::vector<SettingsStep> SettingsWritePlan(const SettingsEdit &wanted, const SettingsEdit &current);

} // namespace orsa
