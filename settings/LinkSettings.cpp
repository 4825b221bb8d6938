#include "LinkSettings.h"

#include "files/RegularFile.h"

#include <QSettings>

#include <algorithm>

namespace orsa {

namespace {

constexpr char kSection[] = "Link";
// A pause beyond a second is a typing error, not a slow transceiver.
constexpr int kMaxTurnaroundMs = 1000;

} // namespace

LinkSettings LoadLinkSettings(const QString &path) {
    LinkSettings stored;
    if (!NothingOrRegularFile(path))
        return stored;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QLatin1String(kSection));
    stored.fast = ini.value(QStringLiteral("Fast")).toString().trimmed() == QLatin1String("1");
    bool ok = false;
    const int turnaround = ini.value(QStringLiteral("TurnaroundMs")).toString().trimmed().toInt(&ok);
    if (ok)
        stored.turnaroundMs = std::clamp(turnaround, kMinTurnaroundMs, kMaxTurnaroundMs);
    stored.port = ini.value(QStringLiteral("Port")).toString().trimmed();
    return stored;
}

void SaveLinkFast(bool fast, const QString &path) {
    // Saving reads the file first; what is no settings file is not replaced either.
    if (!NothingOrRegularFile(path))
        return;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QLatin1String(kSection));
    ini.setValue(QStringLiteral("Fast"), fast ? 1 : 0);
    ini.endGroup();
    ini.sync();
}

void SaveLinkPort(const QString &port, const QString &path) {
    if (port.trimmed().isEmpty() || !NothingOrRegularFile(path))
        return;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QLatin1String(kSection));
    ini.setValue(QStringLiteral("Port"), port.trimmed());
    ini.endGroup();
    ini.sync();
}

} // namespace orsa
