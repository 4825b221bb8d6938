#pragma once

// Internal to the serial link: the device a worker thread owns, a local serial port or a serial
// server on the network. Every call blocks for a bounded time and runs on the worker thread only.

#include "PortFault.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace orsa {

class LineDevice {
public:
    virtual ~LineDevice() = default;

    // Opens the device (a network port: connects); false with openFault() telling why.
    virtual bool open() = 0;
    virtual PortFault openFault() const = 0;
    // Line speed and 8N1 without flow control. A network port whose speed is the server's accepts
    // any speed and changes nothing.
    virtual bool configure(uint32_t speed) = 0;
    // Drops whatever waits in the input (and, where the device can, what waits to be sent).
    virtual bool clearInput() = 0;
    // Writes all bytes and waits until they have left; false when the device failed.
    virtual bool write(const QByteArray &bytes) = 0;
    // Bytes received and not read yet, the first count of them left waiting, and taken.
    virtual qint64 bytesAvailable() = 0;
    virtual QByteArray peek(qint64 count) = 0;
    virtual QByteArray read(qint64 count) = 0;
    // Lets up to ms milliseconds pass while bytes come in; returns early once `enough` bytes wait
    // (never for enough <= 0). False when the device failed (anything but a time-out).
    virtual bool pump(int ms, qint64 enough) = 0;
    // The network's round trip measured when the device opened (the lowest seen), 0 for a local
    // port: every wait for a reply is longer by it.
    virtual int roundTripMs() const { return 0; }
    // What the port log should say about the open beyond success: what was set remotely, the
    // round trip, the options the server did not acknowledge.
    virtual QStringList takeNotes() { return {}; }
};

// The device a port name stands for: a network port for tcp:// and rfc2217:// names, a local serial
// port otherwise.
std::unique_ptr<LineDevice> MakeLineDevice(const QString &portName);

} // namespace orsa
