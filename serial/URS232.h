#pragma once

// The serial link as the rest of the program sees it: blocking calls on the GUI thread that hand one
// request at a time to the worker thread owning the port, and keep the GUI alive while they wait.

#include "PortLog.h"
#include "PortState.h"

#include <QStringList>

#include <atomic>
#include <cstdint>

namespace orsa {

// True from the moment the port is open and configured until the worker closes it.
extern std::atomic<bool> PortOpen;
// True while rs232conf, rs232send or rs232rd waits for the worker.
extern bool PortBusy;
// The worker's state code as last delivered to the GUI thread (written only on the GUI thread).
extern uint8_t PortState;

// 0 opened (or already open), 255 failed.
uint8_t open232(const QString &portName, uint32_t speed);
void close232();
// Changes the speed of the open port: 0 done, 255 failed or port not open.
uint8_t rs232conf(uint32_t speed);
// Bytes of a send that the port log shows as "**" instead of their value (secrets such as passwords).
struct LogMask {
    uint8_t offset = 0;
    uint8_t length = 0;
};

// Writes count (1..255) bytes: 0 sent, 255 failed or port not open.
uint8_t rs232send(const uint8_t *bytes, uint8_t count, LogMask mask = {});
// Reads one reply into buffer (at least 255 bytes): number of bytes (0 = no reply), 0xFFFF failed or
// port not open.
uint16_t rs232rd(uint8_t *buffer, uint16_t firstByteTimeoutMs);

// Serial ports present on this PC, followed by the names given on the command line.
QStringList GetComPortList();
// Port names the platform does not list (pseudo-terminals, links), given with --port.
void AddExtraPortName(const QString &name);

} // namespace orsa
