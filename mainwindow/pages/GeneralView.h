#pragma once

// What the General page shows and writes, worked out without widgets: the line-speed list, the
// level gauge's percentage and colours and the identity texts; which settings a write must send is
// the settings write's own (protocol/SettingsWrite.h).

#include "codec/Codecs.h" // LevelPercent: the gauge's percentage of a level N
#include "protocol/SettingsWrite.h"

#include <QString>

#include <array>
#include <cstdint>

namespace orsa {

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

// "Fw: 3.2.17 - 05.03.2019".
QString FirmwareText(const QString &version, const QString &date);
// "123 Гц".
QString HertzText(uint32_t hz);
// The report on a setting outside the range the program writes: "... 75 (0..60)".
QString OutOfRangeText(int value, int minimum, int maximum);

} // namespace orsa
