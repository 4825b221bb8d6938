/*
 * Loads and stores the main window's section of the INI file and picks the start language. Loading
 * begins with a default FormSettings and hands its defaults to QSettings, so an absent key leaves
 * them in place. StartLang works on its arguments alone and reads no file.
 */
#include "FormSettings.h"

#include "files/RegularFile.h"

#include <QLocale>
#include <QSettings>

namespace orsa {

namespace {

constexpr char kSection[] = "MainForm";

std::optional<QRect> readGeometry(const QSettings &ini) {
    const char *keys[] = {"Left", "Top", "Width", "Height"};
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = ini.value(QLatin1String(keys[i])).toString().toInt(&ok);
        // One missing or non-numeric value discards the whole rectangle: an absent key reads as an
        // empty string, which toInt refuses.
        if (!ok)
            return std::nullopt;
    }
    return QRect(values[0], values[1], values[2], values[3]);
}

} // namespace

FormSettings LoadFormSettings(const QString &path) {
    FormSettings stored;
    if (!NothingOrRegularFile(path))
        return stored;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QLatin1String(kSection));
    stored.geometry = readGeometry(ini);
    stored.settings = ini.value(QStringLiteral("Settings"), stored.settings).toString();
    stored.lang = ini.value(QStringLiteral("Lang"), stored.lang).toString();
    return stored;
}

QString StartLang(const QString &storedLang, const QStringList &desktopLanguages) {
    if (!storedLang.isEmpty())
        return storedLang;
    if (desktopLanguages.isEmpty())
        return QStringLiteral("RU");
    // A later entry does not count: {"en-US", "ru-RU"} gives "EN".
    const bool russian = QLocale(desktopLanguages.first()).language() == QLocale::Russian;
    return QLatin1String(russian ? "RU" : "EN");
}

void SaveFormSettings(const QRect &geometry, const QString &lang, const QString &path) {
    // Saving reads the file first; what is no settings file is not replaced either.
    if (!NothingOrRegularFile(path))
        return;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QLatin1String(kSection));
    ini.setValue(QStringLiteral("Left"), geometry.left());
    ini.setValue(QStringLiteral("Top"), geometry.top());
    ini.setValue(QStringLiteral("Width"), geometry.width());
    ini.setValue(QStringLiteral("Height"), geometry.height());
    // Makes firstStart() false at the next load.
    ini.setValue(QStringLiteral("Settings"), QStringLiteral("2"));
    ini.setValue(QStringLiteral("Lang"), lang);
    ini.endGroup();
    ini.sync();
}

} // namespace orsa
