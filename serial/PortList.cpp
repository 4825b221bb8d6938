/*
 * Lists the serial ports the system reports, followed by extra names held in one process-wide list
 * without a lock.
 */
#include "URS232.h"

#include <QSerialPortInfo>

namespace orsa {

namespace {

QStringList &extraPortNames() {
    static QStringList names;
    return names;
}

} // namespace

void AddExtraPortName(const QString &name) {
    if (!name.isEmpty() && !extraPortNames().contains(name))
        extraPortNames().append(name);
}

QStringList GetComPortList() {
    QStringList names;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        names.append(info.portName());
    // Compared again here, since the system may by now report a port of the same name.
    for (const QString &name : extraPortNames())
        if (!names.contains(name))
            names.append(name);
    return names;
}

} // namespace orsa
