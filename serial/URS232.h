#pragma once

// The serial link as the rest of the program sees it: a link object per port (SerialLink) with the
// blocking port calls (PortAccess.h), and the list of ports. The design's unit called those calls
// open232, close232, rs232conf, rs232send and rs232rd, and the state PortOpen, PortBusy and PortName;
// the wrappers below keep those names for code written against the design.

#include "PortAccess.h"
#include "PortLog.h"
#include "PortState.h"
#include "SerialLink.h"

#include <QStringList>

namespace orsa {

// Serial ports present on this PC, followed by the names given on the command line.
QStringList GetComPortList();
// Port names the platform does not list (pseudo-terminals, links), given with --port.
void AddExtraPortName(const QString &name);
// The Windows device path of a COM port name ("com10" -> "\\.\COM10"): Windows opens COM10 and
// above only by that path, and Qt adds it only to an upper-case "COM". Other names are kept.
QString WindowsDevicePath(const QString &portName);

inline uint8_t open232(PortAccess &port, const QString &portName, uint32_t speed) {
    return port.open(portName, speed);
}
inline void close232(PortAccess &port) {
    port.close();
}
inline uint8_t rs232conf(PortAccess &port, uint32_t speed) {
    return port.setSpeed(speed);
}
inline uint8_t rs232send(PortAccess &port, const uint8_t *bytes, uint8_t count, LogMask mask = {}) {
    return port.send(bytes, count, mask);
}
inline uint16_t rs232rd(PortAccess &port, uint8_t *buffer, const ReplyWait &wait) {
    return port.read(buffer, wait);
}
inline bool PortOpen(const PortAccess &port) {
    return port.isOpen();
}
inline bool PortBusy(const PortAccess &port) {
    return port.isBusy();
}
inline QString PortName(const PortAccess &port) {
    return port.name();
}

} // namespace orsa
