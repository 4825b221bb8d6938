#pragma once

// Network port names: a serial device server reached over TCP, named where a local port is named.
//   tcp://HOST:PORT      raw bytes; the line speed is the server's own setting
//   rfc2217://HOST:PORT  Telnet with the COM port option: speed, 8N1 and purges set from here
// HOST is a name, an IPv4 address or an IPv6 address in brackets ([::1]).

#include <QString>

#include <cstdint>

namespace orsa {

enum class NetPortKind { None, Raw, Rfc2217 };

struct NetPortAddress {
    NetPortKind kind = NetPortKind::None;
    QString host;
    uint16_t port = 0;
};

// The kind a port name asks for by its scheme (case-insensitive); None for a local port. A name may
// ask for a network port and still be malformed: ParseNetPortName tells.
NetPortKind NetPortKindOf(const QString &portName);
// The address of a network port name; false when the name is no well-formed network address.
bool ParseNetPortName(const QString &portName, NetPortAddress &address);
// True when the line speed of the port is not set from here (a raw network port): a search asks only
// the speed given, and a speed change of the sensor must be made on the server too.
bool PortSpeedIsFixed(const QString &portName);

} // namespace orsa
