#pragma once

#include "files/Outcome.h"

// The printed sensor passport: a first page with the sensor's identity, settings, calibration,
// installation and change log, then the tare table as the tare page prints it.

#include "service/Passport.h"

class QPagedPaintDevice;

namespace orsa {

// Paints the whole passport onto a device prepared as the tare report's (A4 portrait); false when
// the device cannot be painted on.
bool paintPassport(QPagedPaintDevice *device, const PassportData &data);

// Writes the passport as a PDF file whole, or leaves an existing file as it was and returns false.
Outcome savePassportPdf(const QString &path, const PassportData &data);

} // namespace orsa
