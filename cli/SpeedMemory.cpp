#include "SpeedMemory.h"

#include "protocol/SensorLink.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace orsa::cli {

namespace {

// A port's name holds slashes, which QSettings takes for groups.
QString keyOf(const QString &port) {
    return QStringLiteral("SpeedChanges/") + QString::fromLatin1(port.toUtf8().toHex());
}

QString memoryPath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/speed-changes.ini");
}

struct Change {
    uint32_t from = 0;
    uint32_t to = 0;
};

Change recalled(const QString &port) {
    const QString path = memoryPath();
    if (path.isEmpty())
        return {};
    const QStringList values = QSettings(path, QSettings::IniFormat).value(keyOf(port)).toStringList();
    if (values.size() != 2)
        return {};
    return Change{values[0].toUInt(), values[1].toUInt()};
}

} // namespace

void RecallSpeedChange(SensorLink &link, const QString &port) {
    const Change change = recalled(port);
    if (change.from != 0 && change.to != 0)
        link.noteSpeedChange(change.from, change.to);
}

void KeepSpeedChange(const SensorLink &link, const QString &port) {
    const QString path = memoryPath();
    if (path.isEmpty())
        return;
    const Change before = recalled(port);
    const LinkSeen &seen = link.seen();
    const bool changedNow =
        seen.changedTo != 0 && (seen.changedFrom != before.from || seen.changedTo != before.to);
    const bool answered = seen.total(&SpeedSeen::validReplies) > 0;
    if (!changedNow && !(answered && before.to != 0))
        return;
    QDir().mkpath(QFileInfo(path).path());
    QSettings memory(path, QSettings::IniFormat);
    if (changedNow)
        memory.setValue(keyOf(port),
                        QStringList{QString::number(seen.changedFrom), QString::number(seen.changedTo)});
    else
        memory.remove(keyOf(port));
}

} // namespace orsa::cli
