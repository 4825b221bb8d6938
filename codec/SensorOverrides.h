#pragma once

// The sensor defaults a site may change in "Form.ini" without a new build; the configurator and
// orsa-cli both read them from the file in the working directory. Each key is optional; a missing
// or malformed value keeps the built-in default.
//
//   [Sensor]
//   FactoryPassword=0000      ; the settings password of a new sensor: four bytes, such as four Latin
//                             ; letters or digits (a Cyrillic letter takes two)
//   RestartCode=52 53 54      ; the restart command's three code bytes, hexadecimal, blank-separated

#include "SensorDefaults.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace orsa {

// A value of the file as text: INI lists come back as a string list when the text holds commas,
// and both spellings are taken.
QString IniTextValue(const QVariant &value);

// Overrides `defaults` from the file's [Sensor] section. Returns the keys whose value was there but
// could not be taken (their default stays), for the caller to tell once the interface language is set.
QStringList ApplySensorOverrides(SensorDefaults &defaults, const QString &iniPath);

// Why the value of a key ApplySensorOverrides returned was not taken, naming the file and the key and
// what `defaults` holds instead.
QString SensorOverrideProblemText(const QString &key, const QString &iniPath, const SensorDefaults &defaults);

} // namespace orsa
