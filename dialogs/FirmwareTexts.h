#pragma once

// What the firmware dialog tells the user about a file and a transfer, in the catalogue's words.

#include "FirmwareFileRead.h"
#include "protocol/FirmwareUpdate.h"

#include <QString>

namespace orsa {

// The catalogue has no text for a finish request the bootloader did not acknowledge; this one is
// fixed and does not follow the interface language.
inline const QString kFwFinishNotAcknowledged =
    QStringLiteral("Ошибка. Загрузчик не подтвердил завершение обновления");

// "Загружен файл v. 1.2.345 - 20190305".
QString FirmwareLoadedText(const FirmwareImage &image);
// Why a file was refused; empty for a file that was taken.
QString FirmwareReadErrorText(FirmwareReadError error);
// Why a transfer ended without success; empty after success.
QString FirmwareFailureText(const FirmwareUpdateOutcome &outcome);

} // namespace orsa
