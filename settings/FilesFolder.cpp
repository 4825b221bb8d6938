/*
 * Decides where files opened by bare name live and keeps that decision. FilesPath and FilesFolder
 * both go through decidedFolder, which probes the working directory and lets ChooseFilesFolder
 * pick; an empty folder stands for the working directory throughout. The decision is shared under
 * a mutex and made again when the current directory changes.
 */
#include "FilesFolder.h"

#include "FormSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <mutex>

namespace orsa {

bool FolderTakesNewFiles(const QString &dir) {
    // The probe file is removed again when this object goes out of scope.
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".orsa-write-probe-XXXXXX")));
    return probe.open();
}

QString UserFilesFolder() {
#ifdef Q_OS_WIN
    // The roaming application data: the settings follow the user from PC to PC, as Windows programs'
    // settings do.
    const QString appData = qEnvironmentVariable("APPDATA");
    if (!appData.isEmpty())
        return QDir::cleanPath(QDir::fromNativeSeparators(appData) + QStringLiteral("/ORSA Configurator"));
#endif
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/orsa-configurator"));
}

QString ChooseFilesFolder(const QString &workingDir, bool workingWritable, const QString &fallbackDir) {
    if (workingWritable || fallbackDir.isEmpty() || !QDir().mkpath(fallbackDir))
        return QString();
    const QString ini = QString::fromLatin1(kFormIniName);
    const QString seed = QDir(workingDir).filePath(ini);
    const QString kept = QDir(fallbackDir).filePath(ini);
    // The copy takes over the seed's permissions, so a read-only seed would leave settings the
    // user cannot save. A file already in the fallback folder is kept as it is.
    if (QFileInfo(seed).isFile() && !QFileInfo::exists(kept) && QFile::copy(seed, kept))
        QFile::setPermissions(kept, QFile::permissions(kept) | QFileDevice::WriteOwner);
    return fallbackDir;
}

namespace {

struct Decision {
    QString workingDir;
    QString folder; // empty: the working directory
};

QString decidedFolder() {
    static std::mutex mutex;
    static Decision decision;
    static bool decided = false;
    const QString working = QDir::currentPath();
    // Held through the probe and the copy, so that two threads do not seed the folder at once.
    const std::lock_guard lock(mutex);
    if (!decided || decision.workingDir != working) {
        decision = {working, ChooseFilesFolder(working, FolderTakesNewFiles(working), UserFilesFolder())};
        decided = true;
    }
    return decision.folder;
}

} // namespace

QString FilesPath(const QString &name) {
    const QString folder = decidedFolder();
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

QString FilesFolder() {
    const QString folder = decidedFolder();
    return folder.isEmpty() ? QDir::currentPath() : folder;
}

} // namespace orsa
