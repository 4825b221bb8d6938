#include "SensorOverrides.h"

#include "files/RegularFile.h"

#include <QSettings>
#include <QStringList>

#include <optional>

namespace orsa {

namespace {

std::optional<std::array<uint8_t, 3>> parseRestartCode(const QString &text) {
    const QStringList parts = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return std::nullopt;
    std::array<uint8_t, 3> code{};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const uint value = parts[i].toUInt(&ok, 16);
        if (!ok || value > 0xFF)
            return std::nullopt;
        code[static_cast<std::size_t>(i)] = static_cast<uint8_t>(value);
    }
    return code;
}

} // namespace

QString IniTextValue(const QVariant &value) {
    return value.userType() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(' '))
                                                      : value.toString();
}

void ApplySensorOverrides(SensorDefaults &defaults, const QString &iniPath) {
    // What is no regular file overrides nothing.
    if (!NothingOrRegularFile(iniPath))
        return;
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Sensor"));
    const QString password = IniTextValue(ini.value(QStringLiteral("FactoryPassword")));
    if (password.size() == 4)
        defaults.factoryPassword = password;
    if (const auto code = parseRestartCode(IniTextValue(ini.value(QStringLiteral("RestartCode")))))
        defaults.restartCode = *code;
}

} // namespace orsa
