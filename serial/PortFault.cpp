/*
 * Finds out why a port would not open and puts it into words. The port name is turned into a
 * device path, the facts of that path are gathered, and these, together with what the port
 * reported, are narrowed down to one cause, which then selects the message. The classification
 * itself touches no file, so its result depends on its arguments alone.
 */
#include "PortFault.h"

#include <QCoreApplication>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orsa {

namespace {

bool isCharacterDevice(const QString &path) {
#ifdef Q_OS_UNIX
    struct stat info {};
    // stat follows links, so a link to a device counts as the device; a path that cannot be
    // examined counts as none.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISCHR(info.st_mode);
#else
    Q_UNUSED(path);
    return true;
#endif
}

bool mayReadAndWrite(const QString &path) {
#ifdef Q_OS_UNIX
    return ::access(QFile::encodeName(path).constData(), R_OK | W_OK) == 0;
#else
    const QFileInfo info(path);
    return info.isReadable() && info.isWritable();
#endif
}

} // namespace

QString PortSystemLocation(const QString &portName) {
    // The rule QSerialPort follows for a name it is given.
    if (portName.startsWith(QLatin1Char('/')) || portName.startsWith(QLatin1String("./")) ||
        portName.startsWith(QLatin1String("../")))
        return portName;
    return QStringLiteral("/dev/") + portName;
}

QString PortDevicePath(const QString &portName) {
    const QString location = PortSystemLocation(portName);
    // Empty when the path does not exist, a dangling link included.
    const QString canonical = QFileInfo(location).canonicalFilePath();
    return canonical.isEmpty() ? location : canonical;
}

PortPathFacts InspectPortPath(const QString &systemLocation) {
    PortPathFacts facts;
    facts.exists = QFileInfo::exists(systemLocation);
    // A missing path leaves both other facts false without a further system call.
    facts.characterDevice = facts.exists && isCharacterDevice(systemLocation);
    facts.accessible = facts.exists && mayReadAndWrite(systemLocation);
    return facts;
}

// The order of the tests matters: each one relies on the causes above it being ruled out. A
// directory that is refused with Permission gives NotSerialPort, not Busy, since its type is
// looked at first.
PortFault ClassifyOpenFailure(const PortPathFacts &path, PortOpenReport report) {
    if (report == PortOpenReport::DeviceNotFound || !path.exists)
        return PortFault::NotFound;
    if (!path.characterDevice || report == PortOpenReport::NotTerminal)
        return PortFault::NotSerialPort;
    if (!path.accessible)
        return PortFault::NoPermission;
    // The rights are in order here, so the refusal points to a lock: a character device with a
    // Permission report gives Busy when accessible is true, and NoPermission when it is false.
    if (report == PortOpenReport::Permission)
        return PortFault::Busy;
    return PortFault::Other;
}

PortFault ClassifyComOpenFailure(PortOpenReport report) {
    switch (report) {
    case PortOpenReport::DeviceNotFound:
        return PortFault::NotFound;
    case PortOpenReport::Permission:
        return PortFault::Busy;
    case PortOpenReport::NotTerminal:
        return PortFault::NotSerialPort;
    case PortOpenReport::Other:
        break;
    }
    return PortFault::Other;
}

QString PortFaultText(PortFault fault, const QString &portName) {
    switch (fault) {
    case PortFault::None:
        return {};
    case PortFault::NotFound:
        return QCoreApplication::translate("PortFault", "Порт %1 не существует").arg(portName);
    case PortFault::Busy:
        return QCoreApplication::translate("PortFault", "Порт %1 занят другой программой").arg(portName);
    case PortFault::NoPermission:
        return QCoreApplication::translate("PortFault", "Нет прав на доступ к порту %1").arg(portName);
    case PortFault::NotSerialPort:
        return QCoreApplication::translate("PortFault", "%1 не является последовательным портом")
            .arg(portName);
    case PortFault::NetUnreachable:
        return QCoreApplication::translate("PortFault", "Сервер %1 не отвечает или не принимает соединение")
            .arg(portName);
    case PortFault::BadNetAddress:
        return QCoreApplication::translate(
                   "PortFault", "%1: сетевой порт задаётся как tcp://УЗЕЛ:ПОРТ или rfc2217://УЗЕЛ:ПОРТ")
            .arg(portName);
    case PortFault::Other:
        // Leaves the switch for the general message below, which names the port but no cause.
        break;
    }
    return QCoreApplication::translate("PortFault", "Не удалось открыть порт %1").arg(portName);
}

QString PortLostText(const QString &portName) {
    return QCoreApplication::translate("PortFault", "Связь с портом %1 потеряна").arg(portName);
}

} // namespace orsa
