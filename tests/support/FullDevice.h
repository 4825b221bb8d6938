#pragma once

// A device that is always full, as a file to save to: every write to it fails with "No space left on
// device". A test that saves there must not reach the machine's own /dev/full with the rights to
// replace it, so the device is made afresh in a folder of the test's own where that is allowed.

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace orsa::testing {

// The path of a full device: one made in folder (char device 1,7, as /dev/full is), or /dev/full when
// this process may not make devices (it then may not write into /dev either).
inline QString FullDevice(const QString &folder) {
    const QString made = QDir(folder).filePath(QStringLiteral("full"));
    if (QFileInfo::exists(made) ||
        ::mknod(QFile::encodeName(made).constData(), S_IFCHR | 0666, makedev(1, 7)) == 0)
        return made;
    return QStringLiteral("/dev/full");
}

// Whether path is still the device, not a file that took its place.
inline bool IsCharDevice(const QString &path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISCHR(info.st_mode);
}

} // namespace orsa::testing
