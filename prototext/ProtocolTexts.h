#pragma once

// Texts built from sensor values, shared by the main window, the dialogs and orsa-cli.

#include <QLocale>
#include <QString>

#include <cstdint>

namespace orsa {

// The three live-data labels of the General page.
struct LiveDataTexts {
    QString level;       // "Уровень (N) : " + N
    QString frequency;   // "Частота (F) : " + F
    QString temperature; // "Температура : " + t + CelsiusText()
};
LiveDataTexts FormatLiveData(int8_t temperature, uint16_t levelN, uint16_t freqF);

// A row of the search results: " n. port : address : speed ".
QString SearchRowText(int number, const QString &portName, uint8_t address, uint32_t speed);

// The firmware transfer's progress after block done of total: "Обновление ПО: блок 1/100 : 1,00%".
QString FirmwareProgressText(int done, int total, const QLocale &locale = QLocale());
// "Ошибка открытия файла: fw.bin: why": a firmware file that cannot be taken, named with the reason.
QString FirmwareFileErrorText(const QString &fileName, const QString &reason);

// The text for a calibration result code the sensor reported.
QString CalibErrorText(uint8_t calibError);

// The unit of a temperature: "°С" with the Cyrillic letter Es as the sensor's displays write it in
// Russian, "°C" with the Latin C in English.
QString CelsiusText();

// The outcome of a manual calibration write: "Ручная калибровка - ОК!" / "Ошибка ручной калибровки!".
QString ManualCalibDoneText();
QString ManualCalibFailedText();

} // namespace orsa
