#pragma once

// What the firmware dialog tells the user about a file and a transfer, in the catalogue's words.

#include "protocol/FirmwareFileRead.h"
#include "protocol/FirmwareUpdate.h"

#include <QString>

namespace orsa {

// A finish request the bootloader did not acknowledge, in the current interface language (the
// catalogue has no entry for it; the translation catalogues carry it as a code text).
QString FwFinishNotAcknowledgedText();

// "Загружен файл v. 1.2.345 - 20190305".
QString FirmwareLoadedText(const FirmwareImage &image);
// Why a transfer ended without success; empty after success.
QString FirmwareFailureText(const FirmwareUpdateOutcome &outcome);

} // namespace orsa
