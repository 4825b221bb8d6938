#pragma once

// Why a port could not be opened, or that it went away, told in words a user can act on. The protocol
// knows only "failed"; the command-line tool names the port and the cause.

#include <QString>

namespace orsa {

enum class PortFault {
    None,
    NotFound,       // no such device
    Busy,           // another program holds it
    NoPermission,   // the user may not open it
    NotSerialPort,  // it exists, but is no serial port (a file, a directory)
    NetUnreachable, // a network port: no connection to the server
    BadNetAddress,  // a network port name that is no tcp://HOST:PORT or rfc2217://HOST:PORT
    Other,
};

// The device path a port name stands for: a path as given, a plain name below /dev.
QString PortSystemLocation(const QString &portName);
// The device itself behind a port name: links followed (/dev/serial/by-id/..., a simulator's link),
// so that one device has one name whatever name it was reached by. The port's lock is named after
// the path that is opened, so only this path keeps a second program off the device. A path that
// does not resolve stays as it is, for the open to report.
QString PortDevicePath(const QString &portName);

// What the port reported when it would not open.
// NotTerminal: the device opened but takes no terminal settings (/dev/null, /dev/zero).
enum class PortOpenReport { DeviceNotFound, Permission, NotTerminal, Other };
// What the device path shows.
struct PortPathFacts {
    bool exists = false;
    bool characterDevice = false;
    bool accessible = false; // this user may read and write it
};
PortPathFacts InspectPortPath(const QString &systemLocation);

// The cause of a failed open. The port reports a lock held by another program and a refusal by the
// system alike, so the access rights of the path decide between the two.
PortFault ClassifyOpenFailure(const PortPathFacts &path, PortOpenReport report);
// The cause of a failed open on Windows, where a COM port has no path to look at and every user may
// open every port: the system refuses (ERROR_ACCESS_DENIED, reported as a permission error) only a
// port that another program holds open.
PortFault ClassifyComOpenFailure(PortOpenReport report);

// "Port X does not exist", "... is in use", ...; empty for None.
QString PortFaultText(PortFault fault, const QString &portName);
// The port failed while a command was using it.
QString PortLostText(const QString &portName);

} // namespace orsa
