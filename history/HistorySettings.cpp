#include "HistorySettings.h"

#include <QSettings>

namespace orsa {

namespace {
const QString kEngineerKey = QStringLiteral("History/Engineer");
const QString kUrlKey = QStringLiteral("History/Url");
} // namespace

HistorySettings LoadHistorySettings(const QString &path) {
    const QSettings ini(path, QSettings::IniFormat);
    HistorySettings settings;
    settings.engineer = ini.value(kEngineerKey).toString().trimmed();
    settings.url = ini.value(kUrlKey).toString().trimmed();
    return settings;
}

void SaveHistorySettings(const HistorySettings &settings, const QString &path) {
    QSettings ini(path, QSettings::IniFormat);
    ini.setValue(kEngineerKey, settings.engineer);
    ini.setValue(kUrlKey, settings.url);
    ini.sync();
}

} // namespace orsa
