#include "GeneralView.h"

#include "protocol/TDUT.h"
#include "ui/uresstr.h"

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

uint32_t SpeedAtIndex(int index) {
    return index >= 0 && index < int(kPortSpeeds.size()) ? kPortSpeeds[std::size_t(index)] : 0;
}

GaugeColours GaugeColoursFor(bool levelStable) {
    return levelStable ? GaugeColours{kStableBarRgb, kStableTextRgb}
                       : GaugeColours{kUnstableRgb, kUnstableRgb};
}

QString SerialNumberDigits(uint32_t serialNumber) {
    return QStringLiteral("%1").arg(serialNumber, 9, 10, QLatin1Char('0'));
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

SettingsEdit SettingsEditOf(const TDUT &sensor) {
    SettingsEdit edit;
    edit.speed = sensor.Speed;
    edit.outInterval = sensor.OutInterval;
    edit.filterInterval = sensor.FilterInterval;
    edit.freqOutMax = sensor.FreqOutMax;
    edit.outMode = sensor.OutMode;
    edit.pullUp = sensor.PullUp;
    return edit;
}

std::vector<SettingsStep> SettingsWritePlan(const SettingsEdit &wanted, const SettingsEdit &current) {
    std::vector<SettingsStep> steps;
    if (wanted.speed != current.speed)
        steps.push_back(SettingsStep::Speed);
    if (wanted.outInterval != current.outInterval)
        steps.push_back(SettingsStep::OutInterval);
    if (wanted.filterInterval != current.filterInterval || wanted.freqOutMax != current.freqOutMax)
        steps.push_back(SettingsStep::FilterAndFreqMax);
    if (wanted.outMode != current.outMode)
        steps.push_back(SettingsStep::OutMode);
    if (wanted.pullUp != current.pullUp)
        steps.push_back(SettingsStep::PullUp);
    return steps;
}

} // namespace orsa
