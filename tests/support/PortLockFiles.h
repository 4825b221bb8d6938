#pragma once

// The lock files with which Qt's serial port marks a device as taken, so that a test can tell
// whether a program left one behind. Qt names the file "LCK.." + the device path below /dev (its
// slashes made "_") and puts it in the first writable folder of a fixed list, the temporary folder
// last.

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace orsa::testing {

// Every lock file for the device at devicePath ("/dev/pts/3") that exists now.
inline QStringList PortLockFiles(const QString &devicePath) {
    QString name = devicePath.startsWith(QLatin1String("/dev/")) ? devicePath.mid(5) : devicePath;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    QStringList found;
    for (const QString &folder : {QStringLiteral("/var/lock"), QStringLiteral("/etc/locks"),
                                  QStringLiteral("/var/spool/locks"), QStringLiteral("/var/spool/uucp"),
                                  QStandardPaths::writableLocation(QStandardPaths::TempLocation)}) {
        const QString path = QDir(folder).filePath(QStringLiteral("LCK..") + name);
        if (QFileInfo::exists(path))
            found << path;
    }
    return found;
}

} // namespace orsa::testing
