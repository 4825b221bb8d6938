/*
 * Reads one address from an INI file and returns the caller's fallback unless the trimmed value
 * parses strictly and has a scheme: "example.org" alone is refused.
 */
#include "ConfigOverrides.h"

#include "files/RegularFile.h"

#include <QSettings>

namespace orsa {

QUrl MakerWebAddress(const QUrl &fallback, const QString &iniPath) {
    if (!NothingOrRegularFile(iniPath))
        return fallback;
    QSettings ini(iniPath, QSettings::IniFormat);
    const QUrl configured(IniTextValue(ini.value(QStringLiteral("Maker/WebAddress"))).trimmed(),
                          QUrl::StrictMode);
    return configured.isValid() && !configured.scheme().isEmpty() ? configured : fallback;
}

} // namespace orsa
