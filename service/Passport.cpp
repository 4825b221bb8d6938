/*
 * Collects what a sensor's passport shows and turns it into titled blocks of label and value.
 * ReadPassport() does all the talking to the sensor and copies the results into PassportData;
 * PassportSections() works from that data alone and can be called again without the sensor. The
 * vehicle, tank and engineer are not read here, so the caller has to fill them in before the
 * blocks are built.
 */
#include "Passport.h"

#include "ProfileApply.h"
#include "SensorTable.h"
#include "catalog/DateText.h"
#include "catalog/uresstr.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"
#include "prototext/ChangeLogText.h"

#include <QCoreApplication>

namespace orsa {

namespace {

// Each calibration point has its own bit in the state: 1 means only the empty tank is calibrated,
// 2 only the full one, 3 both.
constexpr uint8_t kCalibEmptyBit = 0x01;
constexpr uint8_t kCalibFullBit = 0x02;

// The context must stay the one named in the QT_TRANSLATE_NOOP marks below, or the marked texts
// are no longer found in the translation.
QString tr(const char *text) {
    return QCoreApplication::translate("Passport", text);
}

// The newest records of the log window, numbered as the log page numbers them.
bool readLastChanges(TDUT &sensor, PassportData &data) {
    // Fills the log summary first, because the change count decides which records exist to be
    // read. A failure part way leaves the lines read so far in the data.
    if (!sensor.ReadLogSummary())
        return false;
    data.log = {sensor.PowerOnCount, sensor.ChangeCount, sensor.WorkTime};
    const LogWindow window = ChangeLogWindow(data.log.changeCount);
    const int skipped = std::max(0, window.count - kPassportLastChanges);
    for (int line = skipped + 1; line <= window.count; ++line) {
        if (!sensor.ReadLogRecord(uint8_t(window.first + line - 1)))
            return false;
        data.lastChanges << ChangeLogLine(line, sensor.LastLogRecord()).trimmed();
    }
    return true;
}

// The stored frequency is shown only when the point's bit is set; otherwise it is left out,
// whatever its value.
QString pointText(uint8_t calibState, uint8_t bit, uint32_t freq) {
    if ((calibState & bit) == 0)
        return msg(msg_mfsc_notcalibrated);
    return msg(msg_mfsc_calibrated) + QStringLiteral(", ") + QString::number(freq) + msg(msg_mfsc_hz);
}

// A mode outside 0 to 2 is shown as its bare number, so 5 prints as "5" and the names array is not
// overrun.
QString modeText(int mode) {
    static const char *const names[] = {QT_TRANSLATE_NOOP("Passport", "не выдавать данные"),
                                        QT_TRANSLATE_NOOP("Passport", "бинарный"),
                                        QT_TRANSLATE_NOOP("Passport", "символьный")};
    return mode >= 0 && mode < 3 ? tr(names[mode]) : QString::number(mode);
}

// The serial number is padded to nine digits, 12345 becoming 000012345; a ten-digit number is
// printed in full.
PassportSection identity(const PassportData &d) {
    return {QCoreApplication::translate("Passport", "Датчик"),
            {{QCoreApplication::translate("Passport", "Серийный номер"),
              QStringLiteral("%1").arg(d.serialNumber, 9, 10, QLatin1Char('0'))},
             {QCoreApplication::translate("Passport", "Встроенное ПО"),
              d.fwVersion + QStringLiteral(" - ") + d.fwDate},
             {QCoreApplication::translate("Passport", "Сетевой адрес"), QString::number(d.address)},
             {QCoreApplication::translate("Passport", "Скорость линии, бод"),
              QString::number(d.settings.speed)}}};
}

// The lower end of the frequency range, 30, is fixed text; only the upper end comes from the
// sensor.
PassportSection settings(const PassportData &d) {
    const SettingsEdit &s = d.settings;
    return {QCoreApplication::translate("Passport", "Настройки"),
            {{QCoreApplication::translate("Passport", "Режим выдачи"), modeText(s.outMode)},
             {QCoreApplication::translate("Passport", "Интервал выдачи, с"), QString::number(s.outInterval)},
             {QCoreApplication::translate("Passport", "Фильтрация, с"), QString::number(s.filterInterval)},
             {QCoreApplication::translate("Passport", "Частотный выход, Гц"),
              QStringLiteral("30 - %1").arg(s.freqOutMax)},
             {QCoreApplication::translate("Passport", "Подтяжка частотного выхода"),
              s.pullUp ? QCoreApplication::translate("Passport", "вкл")
                       : QCoreApplication::translate("Passport", "выкл")}}};
}

PassportSection calibration(const PassportData &d) {
    return {QCoreApplication::translate("Passport", "Калибровка"),
            {{QCoreApplication::translate("Passport", "Пустой бак"),
              pointText(d.calibState, kCalibEmptyBit, d.freqEmpty)},
             {QCoreApplication::translate("Passport", "Полный бак"),
              pointText(d.calibState, kCalibFullBit, d.freqFull)},
             {QCoreApplication::translate("Passport", "Тарировочная таблица, строк"),
              QString::number(d.table.size())}}};
}

PassportSection changeLog(const PassportData &d) {
    PassportSection section{
        QCoreApplication::translate("Passport", "Журнал изменений"),
        {{QCoreApplication::translate("Passport", "Изменений настроек"), QString::number(d.log.changeCount)},
         {QCoreApplication::translate("Passport", "Включений"), QString::number(d.log.powerOnCount)},
         {QCoreApplication::translate("Passport", "Время работы"), WorkTimeText(d.log.workTime)}}};
    // The empty label marks a row that is a whole log line rather than a named value.
    for (const QString &line : d.lastChanges)
        section.rows.append({QString(), line});
    return section;
}

QString orBlank(const QString &text) {
    // A line long enough to write on by hand.
    return text.isEmpty() ? QString(32, QLatin1Char('_')) : text;
}

PassportSection installation(const PassportData &d) {
    return {QCoreApplication::translate("Passport", "Установка"),
            {{QCoreApplication::translate("Passport", "Транспортное средство"), orBlank(d.fields.vehicle)},
             {QCoreApplication::translate("Passport", "Бак"), orBlank(d.fields.tank)},
             {QCoreApplication::translate("Passport", "Инженер"), orBlank(d.fields.engineer)},
             {QCoreApplication::translate("Passport", "Дата"), ReportDateTimeText(d.date)}}};
}

} // namespace

SensorOutcome ReadPassport(TDUT &sensor, PassportData &data) {
    // One transfer: polling skips its ticks until it ends.
    const SensorLink::Hold hold(sensor.link());
    data.date = QDateTime::currentDateTime();
    data.address = sensor.Address;
    // The reads stop at the first one that fails, so the later ones are not sent to a sensor that
    // has stopped answering.
    if (ReadSensorSettings(sensor) != SensorOutcome::Done || !sensor.ReadSerialNumber() ||
        !sensor.ReadFirmwareInfo() || !sensor.ReadCalibFreqs())
        return SensorOutcome::Failed;
    // The table's outcome is passed on unchanged, so a damaged table stays distinct from a failed
    // read.
    if (const SensorOutcome table = ReadSensorTable(sensor, data.table); table != SensorOutcome::Done)
        return table;
    // Copied only after the table has been read, since that read also brings the calibration
    // state. After an earlier failure these fields keep their former values.
    data.serialNumber = sensor.SerialNumber;
    data.fwVersion = sensor.FwVersion;
    data.fwDate = sensor.FwDate;
    data.settings = SettingsEditOf(sensor);
    data.calibState = sensor.CalibState; // read with the table's row count
    data.freqEmpty = sensor.FreqEmpty;
    data.freqFull = sensor.FreqFull;
    return readLastChanges(sensor, data) ? SensorOutcome::Done : SensorOutcome::Failed;
}

QList<PassportSection> PassportSections(const PassportData &data) {
    return {identity(data), settings(data), calibration(data), installation(data), changeLog(data)};
}

// Uses the same nine-digit padding as the printed serial number, so file and document show the
// same digits.
QString PassportFileName(uint32_t serialNumber) {
    return QStringLiteral("passport-%1.pdf").arg(serialNumber, 9, 10, QLatin1Char('0'));
}

} // namespace orsa
