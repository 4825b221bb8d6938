/*
 * Small stateless helpers for the General page: a two-way mapping between line speeds and list
 * positions, gauge colours chosen by stability, and display texts joined from fixed parts and
 * catalogue messages.
 */
#include "GeneralView.h"

#include "catalog/uresstr.h"

#include <algorithm>

namespace orsa {

namespace {

constexpr uint32_t kStableBarRgb = 0x00C800;
constexpr uint32_t kStableTextRgb = 0x00AA00;
constexpr uint32_t kUnstableRgb = 0xFF3C3C;

} // namespace

int SpeedIndex(uint32_t baud) {
    const auto found = std::find(kPortSpeeds.cbegin(), kPortSpeeds.cend(), baud);
    return found == kPortSpeeds.cend() ? -1 : int(found - kPortSpeeds.cbegin());
}

// The bounds test comes before the cast, because -1 converted to std::size_t would become a huge
// index. Index 1 gives 19200, while -1 and 5 both give 0.
uint32_t SpeedAtIndex(int index) {
    return index >= 0 && index < int(kPortSpeeds.size()) ? kPortSpeeds[std::size_t(index)] : 0;
}

GaugeColours GaugeColoursFor(bool levelStable) {
    return levelStable ? GaugeColours{kStableBarRgb, kStableTextRgb}
                       : GaugeColours{kUnstableRgb, kUnstableRgb};
}

QString FirmwareText(const QString &version, const QString &date) {
    return QStringLiteral("Fw: ") + version + QStringLiteral(" - ") + date;
}

QString HertzText(uint32_t hz) {
    return QString::number(hz) + msg(msg_mfsc_hz);
}

QString OutOfRangeText(int value, int minimum, int maximum) {
    return msg(msg_mfsc_savesett_range) + QStringLiteral("%1 (%2..%3)").arg(value).arg(minimum).arg(maximum);
}

} // namespace orsa
