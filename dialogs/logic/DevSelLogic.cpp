/*
 * Small decisions for the device search: the address range to ask, the ports to list and select,
 * and a result row cut to fit its width.
 */
#include "DevSelLogic.h"

#include "prototext/ProtocolTexts.h"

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

QString FittedSearchRowText(int number, const QString &portName, uint8_t address, uint32_t speed, int room,
                            const std::function<int(const QString &)> &width) {
    QString row = SearchRowText(number, portName, address, speed);
    // Each pass keeps one character fewer, the odd one going to the left part: "/dev/ttyUSB0" has
    // 12, so the first pass keeps 11 as "/dev/t…yUSB0". At zero just "…" remains, and that row is
    // returned even if it is still too wide.
    for (qsizetype kept = portName.size() - 1; kept >= 0 && width(row) > room; --kept) {
        const QString shortened = portName.left(kept - kept / 2) + QChar(0x2026) + portName.right(kept / 2);
        row = SearchRowText(number, shortened, address, speed);
    }
    return row;
}

} // namespace orsa
