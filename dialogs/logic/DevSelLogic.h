#pragma once

// Decisions of the device search dialog that need neither a window nor a port.

#include "codec/Frame.h" // kBroadcastAddress

#include <QStringList>

#include <cstdint>
#include <optional>

namespace orsa {

// The port list takes at most this many names.
constexpr int kMaxPortNames = 255;

struct AddressRange {
    uint8_t start = kBroadcastAddress;
    uint8_t stop = kBroadcastAddress;
};

// The addresses a search asks: 255 alone for a broadcast, otherwise start..stop of the editors;
// nothing when start lies above stop.
std::optional<AddressRange> SearchAddressRange(bool broadcast, int start, int stop);

// The names the port list shows, in the order the system gave them.
QStringList PortListNames(const QStringList &systemNames);

// The entry to select: the preselected port when the list holds it, otherwise the first; -1 for an
// empty list.
int PortIndexToSelect(const QStringList &names, const QString &preselected);

} // namespace orsa
