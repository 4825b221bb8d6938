#include "DevSelLogic.h"

namespace orsa {

std::optional<AddressRange> SearchAddressRange(bool broadcast, int start, int stop) {
    if (broadcast)
        return AddressRange{};
    if (start > stop)
        return std::nullopt;
    // The casts keep the low eight bits, so the caller must pass addresses from 0 to 255.
    return AddressRange{static_cast<uint8_t>(start), static_cast<uint8_t>(stop)};
}

QStringList PortListNames(const QStringList &systemNames) {
    return systemNames.mid(0, kMaxPortNames);
}

int PortIndexToSelect(const QStringList &names, const QString &preselected) {
    if (names.isEmpty())
        return -1;
    const int preselectedIndex = preselected.isEmpty() ? -1 : static_cast<int>(names.indexOf(preselected));
    return preselectedIndex >= 0 ? preselectedIndex : 0;
}

} // namespace orsa
