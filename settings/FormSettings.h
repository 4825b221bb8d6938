#pragma once

// The main window's settings file "Form.ini", opened by that bare name in the working directory,
// section "MainForm": the window geometry (Left, Top, Width, Height), "Settings" ("1" until the
// main window has once been closed, "2" afterwards) and "Lang" ("RU" or "EN"). A missing or
// unreadable file gives the defaults. Without a stored "Lang" the program follows the desktop's
// language (StartLang).

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace orsa {

inline constexpr char kFormIniName[] = "Form.ini";

struct FormSettings {
    std::optional<QRect> geometry; // only when all four values are stored
    QString settings = QStringLiteral("1");
    QString lang; // empty when none is stored

    bool firstStart() const { return settings == QLatin1String("1"); }
    bool english() const { return lang == QLatin1String("EN"); }
};

FormSettings LoadFormSettings(const QString &path = QString::fromLatin1(kFormIniName));

// The "Lang" a start goes by: the stored one, whatever it is; with none stored the desktop's
// language, the first of `desktopLanguages` (most preferred first, as QLocale::uiLanguages gives
// them): "RU" for Russian ("ru", "ru-RU", "ru_UA.UTF-8", ...), "EN" for any other. Without any desktop
// language the program keeps its built-in Russian.
QString StartLang(const QString &storedLang, const QStringList &desktopLanguages);

// What the main window stores when it closes: its geometry, "Settings" = "2" and the language.
void SaveFormSettings(const QRect &geometry, const QString &lang,
                      const QString &path = QString::fromLatin1(kFormIniName));

} // namespace orsa
