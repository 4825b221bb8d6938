// The local serial port behind a port name, through Qt SerialPort.

#include "LineDevice.h"
#include "NetDevice.h"
#include "NetPortName.h"
#include "URS232.h"

#include <QElapsedTimer>
#include <QSerialPort>

namespace orsa {

namespace {

// Keeps the port name as given and derives the device path from it when opening and when
// explaining a failure; the port is not touched before open().
class LocalDevice final : public LineDevice {
public:
    explicit LocalDevice(const QString &portName) : m_name(portName) {}

    bool open() override {
        // Opened, and so locked, by the device's own path; the log keeps the name the user gave.
#ifdef Q_OS_WIN
        m_port.setPortName(WindowsDevicePath(m_name));
#else
        m_port.setPortName(PortDevicePath(m_name));
#endif
        return m_port.open(QIODevice::ReadWrite);
    }

    PortFault openFault() const override {
        // The port's last error is read here, so ask right after a failed open(), before another
        // call replaces it. Errors not listed below stay Other.
        PortOpenReport report = PortOpenReport::Other;
        if (m_port.error() == QSerialPort::DeviceNotFoundError)
            report = PortOpenReport::DeviceNotFound;
        else if (m_port.error() == QSerialPort::PermissionError)
            report = PortOpenReport::Permission;
        else if (m_port.error() == QSerialPort::UnsupportedOperationError)
            report = PortOpenReport::NotTerminal; // the terminal settings were refused (ENOTTY)
#ifdef Q_OS_WIN
        return ClassifyComOpenFailure(report);
#else
        // The error code is combined with an inspection of the path itself, made now and not at
        // the time of the open.
        return ClassifyOpenFailure(InspectPortPath(PortSystemLocation(m_name)), report);
#endif
    }

    bool configure(uint32_t speed) override {
        // The chain stops at the first setting refused, so after a false the line may be only
        // partly configured.
        return m_port.setBaudRate(static_cast<qint32>(speed)) && m_port.setDataBits(QSerialPort::Data8) &&
               m_port.setParity(QSerialPort::NoParity) && m_port.setStopBits(QSerialPort::OneStop) &&
               m_port.setFlowControl(QSerialPort::NoFlowControl) && !failed();
    }

    bool clearInput() override {
        return m_port.clear(QSerialPort::Input);
    }

    bool write(const QByteArray &bytes) override {
        // QSerialPort keeps its last error until it is cleared; without this, an old one would
        // make failed() reject a good write.
        m_port.clearError();
        // Bytes that have not left within 1000 ms count as a failure here, whereas pump() accepts
        // a time-out.
        return m_port.write(bytes) == bytes.size() && m_port.waitForBytesWritten(1000) && !failed();
    }

    qint64 bytesAvailable() override {
        return m_port.bytesAvailable();
    }
    QByteArray peek(qint64 count) override {
        return m_port.peek(count);
    }
    QByteArray read(qint64 count) override {
        return m_port.read(count);
    }

    bool pump(int ms, qint64 enough) override {
        m_port.clearError();
        QElapsedTimer clock;
        clock.start();
        // The time left is recomputed from the clock, so bytes arriving in pieces share one limit:
        // with ms 20 and a byte after 5, the next wait is at most 15. An ms of 0 or less returns
        // true without waiting.
        for (qint64 left = ms; left > 0; left = ms - clock.elapsed()) {
            if (enough > 0 && m_port.bytesAvailable() >= enough)
                return true;
            // False means either a time-out or a fault, and failed() tells them apart.
            if (!m_port.waitForReadyRead(static_cast<int>(left))) {
                if (failed())
                    return false;
            }
        }
        // True says only that the port still works; fewer than enough bytes may have come, so the
        // caller has to check bytesAvailable().
        return true;
    }

private:
    bool failed() const {
        const QSerialPort::SerialPortError error = m_port.error();
        // A time-out is the normal end of a quiet wait, so it is not a fault.
        return error != QSerialPort::NoError && error != QSerialPort::TimeoutError;
    }

    QString m_name;
    QSerialPort m_port;
};

// A network port name in a build without the network client, or a malformed address: it opens never,
// and says why.
class RefusedDevice final : public LineDevice {
public:
    explicit RefusedDevice(PortFault fault) : m_fault(fault) {}
    bool open() override { return false; }
    PortFault openFault() const override { return m_fault; }
    bool configure(uint32_t) override { return false; }
    bool clearInput() override { return false; }
    bool write(const QByteArray &) override { return false; }
    qint64 bytesAvailable() override { return 0; }
    QByteArray peek(qint64) override { return {}; }
    QByteArray read(qint64) override { return {}; }
    // False reports a failed device, so a wait on it ends at once instead of running its time out.
    bool pump(int, qint64) override { return false; }

private:
    PortFault m_fault;
};

} // namespace

std::unique_ptr<LineDevice> MakeLineDevice(const QString &portName) {
    if (NetPortKindOf(portName) == NetPortKind::None)
        return std::make_unique<LocalDevice>(portName);
    NetPortAddress address;
    // A malformed network name still yields a device, whose open() fails and whose openFault()
    // gives BadNetAddress.
    if (!ParseNetPortName(portName, address))
        return std::make_unique<RefusedDevice>(PortFault::BadNetAddress);
    return MakeNetDevice(address);
}

} // namespace orsa
