#pragma once

// The serial link as the rest of the program sees it: a link object per port (SerialLink) with the
// blocking calls open232, close232, rs232conf, rs232send and rs232rd, and the list of ports.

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

} // namespace orsa
