#include "HistorySettings.h"

#include "files/RegularFile.h"

#include <QSettings>

namespace orsa {

namespace {
const QString kEngineerKey = QStringLiteral("History/Engineer");
const QString kUrlKey = QStringLiteral("History/Url");
} // namespace

HistorySettings LoadHistorySettings(const QString &path) {
    HistorySettings settings;
    // A pipe or device in the file's place is no settings file: it would block the read.
    if (!NothingOrRegularFile(path))
        return settings;
    const QSettings ini(path, QSettings::IniFormat);
    settings.engineer = ini.value(kEngineerKey).toString().trimmed();
    settings.url = ini.value(kUrlKey).toString().trimmed();
    return settings;
}

void SaveHistorySettings(const HistorySettings &settings, const QString &path) {
    if (!NothingOrRegularFile(path))
        return;
    QSettings ini(path, QSettings::IniFormat);
    ini.setValue(kEngineerKey, settings.engineer);
    ini.setValue(kUrlKey, settings.url);
    ini.sync();
}

} // namespace orsa
