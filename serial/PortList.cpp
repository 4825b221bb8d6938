/*
 * Gathers the port names to choose from, those the system reports first and then the names added
 * by the program, and turns COM names into Windows device paths.
 */
#include "URS232.h"

#include <QRegularExpression>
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
    // A name the system already reports is not listed twice.
    for (const QString &name : extraPortNames())
        if (!names.contains(name))
            names.append(name);
    return names;
}

QString WindowsDevicePath(const QString &portName) {
    static const QRegularExpression com(QStringLiteral("^COM([0-9]+)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = com.match(portName);
    if (!match.hasMatch())
        return portName;
    // Windows needs this form from COM10 on; com12 becomes \\.\COM12, its prefix in capitals.
    return QStringLiteral("\\\\.\\COM") + match.captured(1);
}

} // namespace orsa
