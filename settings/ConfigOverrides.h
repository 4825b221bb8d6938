#pragma once

// Values of this build that a site may change in "Form.ini" without a new build: the sensor
// defaults (codec/SensorOverrides.h) and the maker's address. Each key is optional; a missing or
// malformed value keeps the built-in default.
//
//   [Maker]
//   WebAddress=https://...    ; the address the maker's logo opens

#include "codec/SensorOverrides.h"

#include <QString>
#include <QUrl>

namespace orsa {

// The maker's web address from the file's [Maker] section, else `fallback`.
QUrl MakerWebAddress(const QUrl &fallback, const QString &iniPath);

} // namespace orsa
