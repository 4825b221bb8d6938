/*
 * Reads the [Sensor] section of an INI file over the built-in sensor defaults.
 * ApplySensorOverrides brings each value to plain text with IniTextValue, checks it and writes it
 * into the caller's defaults only when it passes. Refused keys come back as names, which
 * SensorOverrideProblemText later turns into messages for the user.
 */
#include "SensorOverrides.h"

#include "files/RegularFile.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStringList>

#include <optional>

namespace orsa {

namespace {

constexpr qsizetype kFactoryPasswordBytes = 4;

// Yields all three bytes or nothing, so a half-read code cannot reach the defaults. "52 53 54"
// gives 0x52, 0x53, 0x54; two parts, or a part such as 100 (256), give nothing.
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

// QSettings splits an unquoted value at its commas, so 52,53,54 arrives as a list and is joined to
// "52 53 54". An absent key becomes an empty text.
QString IniTextValue(const QVariant &value) {
    return value.userType() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(' '))
                                                      : value.toString();
}

QStringList ApplySensorOverrides(SensorDefaults &defaults, const QString &iniPath) {
    // What is no regular file overrides nothing.
    if (!NothingOrRegularFile(iniPath))
        return {};
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Sensor"));
    QStringList refused;
    const QString passwordKey = QStringLiteral("FactoryPassword");
    // An absent key also fails the length test below; contains() then tells it from a key present
    // with an empty value, which is reported.
    const QString password = IniTextValue(ini.value(passwordKey));
    // Four bytes as the sensor gets them: four Cyrillic letters are eight and would be refused at
    // every settings write.
    if (password.toUtf8().size() == kFactoryPasswordBytes)
        defaults.factoryPassword = password;
    else if (ini.contains(passwordKey))
        refused << passwordKey;
    if (const auto code = parseRestartCode(IniTextValue(ini.value(QStringLiteral("RestartCode")))))
        defaults.restartCode = *code;
    return refused;
}

// Pass the defaults after ApplySensorOverrides has run, so the text names the password in force.
// The three texts go into one arg() call so that a percent sign and digit in the path are not
// taken for a placeholder.
QString SensorOverrideProblemText(const QString &key, const QString &iniPath,
                                  const SensorDefaults &defaults) {
    // FactoryPassword is the one key refused so far.
    return QCoreApplication::translate("SensorOverrides",
                                       "%1: значение %2 не принято: пароль датчика — четыре байта, то есть "
                                       "четыре латинские буквы или цифры; используется %3")
        .arg(iniPath, key, defaults.factoryPassword);
}

} // namespace orsa
