/*
 * Builds the display strings for sensor readings, search rows, firmware progress and calibration
 * results. Labels come from the msg catalogue, while the unit and the manual calibration outcomes
 * go through Qt's translate(). Each call looks its texts up anew and keeps no state.
 */
#include "ProtocolTexts.h"

#include "catalog/uresstr.h"
#include "codec/FirmwareFile.h"

#include <QCoreApplication>

namespace orsa {

LiveDataTexts FormatLiveData(int8_t temperature, uint16_t levelN, uint16_t freqF) {
    // QString::number takes the int8_t as an int, so a temperature of -5 prints as "-5" and not as
    // a character.
    return LiveDataTexts{msg(msg_dutcmd_leveln) + QString::number(levelN),
                         msg(msg_dutcmd_freqf) + QString::number(freqF),
                         msg(msg_dutcmd_tempr) + QString::number(temperature) + CelsiusText()};
}

QString SearchRowText(int number, const QString &portName, uint8_t address, uint32_t speed) {
    // The four-string arg() fills every place in one pass, so a "%3" inside a port name stays as
    // it is.
    return QStringLiteral(" %1. %2 : %3 : %4 ")
        .arg(QString::number(number), portName, QString::number(address), QString::number(speed));
}

QString FirmwareProgressText(int done, int total, const QLocale &locale) {
    // A total of zero or less shows 0 instead of dividing by zero; block 1 of 8 gives 12.5, shown
    // with two decimals.
    const double percent = total > 0 ? done * 100.0 / total : 0.0;
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return msg(msg_ffwupd_block_num) + QStringLiteral("%1/%2 : ").arg(done).arg(total) +
           plain.toString(percent, 'f', 2) + QLatin1Char('%');
}

QString FirmwareFileErrorText(const QString &fileName, const QString &reason) {
    return msg(msg_ffwupd_file_err) + QStringLiteral(": %1: %2").arg(fileName, reason);
}

QString CalibErrorText(uint8_t calibError) {
    // Codes without a case of their own, 0 included, get the general error text.
    switch (calibError) {
    case 1:
    case 13:
        return msg(msg_mfsc_sens_calib_unstable);
    case 2:
        return msg(msg_mfsc_sens_calib_invert);
    case 3:
        return msg(msg_mfsc_sens_calib_small);
    default:
        return msg(msg_mfsc_sens_calib_err);
    }
}

QString CelsiusText() {
    return QCoreApplication::translate("ProtocolTexts", "°С");
}

QString ManualCalibDoneText() {
    return QCoreApplication::translate("ProtocolTexts", "Ручная калибровка - ОК!");
}

QString ManualCalibFailedText() {
    return QCoreApplication::translate("ProtocolTexts", "Ошибка ручной калибровки!");
}

} // namespace orsa
