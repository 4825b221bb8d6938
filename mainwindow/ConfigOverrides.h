#pragma once

// Values of this build that a site may change in "Form.ini" without a new build. Each key is
// optional; a missing or malformed value keeps the built-in default.
//
//   [Sensor]
//   FactoryPassword=0000      ; the settings password of a new sensor: exactly four characters
//   RestartCode=52 53 54      ; the restart command's three code bytes, hexadecimal, blank-separated
//
//   [Maker]
//   WebAddress=https://...    ; the address the maker's logo opens

#include "protocol/SensorDefaults.h"

#include <QString>
#include <QUrl>

namespace orsa {

// Overrides `defaults` from the file's [Sensor] section.
void ApplySensorOverrides(SensorDefaults &defaults, const QString &iniPath);

// The maker's web address from the file's [Maker] section, else `fallback`.
QUrl MakerWebAddress(const QUrl &fallback, const QString &iniPath);

} // namespace orsa
