/*
 * Turns change-log records and the log summary into lines of text. ChangeLogLine joins the line
 * number, date, PC identifier and description; the description is the type's name from typeText()
 * followed by the value bytes, which valuesText() reads differently for each type. The functions
 * keep no state between calls and send nothing to the sensor.
 */
#include "ChangeLogText.h"

#include "catalog/uresstr.h"

namespace orsa {

namespace {

constexpr int kRuleWidth = 85;
constexpr int kNumberWidth = 5;
constexpr uint32_t kUnitsPerDay = 240; // tenths of an hour

// Below 10 with a leading zero; larger values keep all their digits.
QString padded(int value) {
    return value < 10 ? QLatin1Char('0') + QString::number(value) : QString::number(value);
}

QString onOff(uint8_t value) {
    return msg(value != 0 ? msg_mfsc_log_acton : msg_mfsc_log_actoff);
}

QString settingsValues(const std::array<uint8_t, 5> &b) {
    // The first byte packs three numbers: 0x26 gives 2, 1 and 2. The last two bytes are one
    // number, high byte first, so 1 and 244 give 500.
    const QList<int> numbers{b[0] >> 4, (b[0] >> 2) & 3, b[0] & 3, b[1], b[2], b[3] * 256 + b[4]};
    QStringList parts;
    for (int number : numbers)
        parts << QString::number(number);
    return parts.join(QLatin1Char(','));
}

QString analogValues(const std::array<uint8_t, 5> &b) {
    const AnalogOutput out = UnpackAnalogOutput(b.data());
    // The minimum is printed before the maximum.
    return QStringLiteral("%1, %2, %3").arg(out.vdd).arg(out.vmin).arg(out.vmax);
}

QString manualCalibValues(const std::array<uint8_t, 5> &b) {
    // Low byte first, unlike the settings values: 0x10, 0x27, 0, 0 is 10000. Each byte is widened
    // before its shift, so the top one cannot overflow an int.
    const uint32_t hz =
        uint32_t{b[1]} | (uint32_t{b[2]} << 8) | (uint32_t{b[3]} << 16) | (uint32_t{b[4]} << 24);
    // With any other point code the description ends after the type's name.
    if (b[0] != 1 && b[0] != 2)
        return {};
    return msg(b[0] == 1 ? msg_calib_mnl_empty : msg_calib_mnl_full) + QString::number(hz) + msg(msg_mfsc_hz);
}

MsgId typeText(uint8_t type) {
    static const MsgId texts[] = {
        msg_mfsc_log_type1,  msg_mfsc_log_type2,  msg_mfsc_log_type3,  msg_mfsc_log_type4,
        msg_mfsc_log_type5,  msg_mfsc_log_type6,  msg_mfsc_log_type7,  msg_mfsc_log_type8,
        msg_mfsc_log_type9,  msg_mfsc_log_type10, msg_mfsc_log_type11, msg_mfsc_log_type12,
        msg_mfsc_log_type13, msg_mfsc_log_type14, msg_mfsc_log_type15, msg_mfsc_log_type16};
    // Types 1 to 16 sit at index type - 1; 0 and everything above 16 share the last text.
    if (type >= 1 && type <= std::size(texts))
        return texts[type - 1];
    return msg_mfsc_log_type17;
}

QString valuesText(const LogRecord &record) {
    const auto &b = record.values;
    switch (record.type) {
    case 1:
        return QString::number(b[0]);
    case 7:
        return settingsValues(b);
    case 12:
    case 14:
        return onOff(b[0]);
    case 13:
        return analogValues(b);
    case 15:
        return manualCalibValues(b);
    // The remaining types are described by their name alone.
    default:
        return {};
    }
}

} // namespace

QStringList ChangeLogHeader() {
    return {QString(),          msg(msg_log_line1), QString(),
            msg(msg_log_line2), msg(msg_log_line3), msg(msg_log_line4),
            QString(),          msg(msg_log_line5), QString(kRuleWidth, QLatin1Char('-'))};
}

QStringList ChangeLogHeader(const LogSummary &summary, const QLocale &locale) {
    QStringList lines = ChangeLogHeader();
    // Indexes 3, 4 and 5 are the places of msg_log_line2 to msg_log_line4 in ChangeLogHeader(); a
    // line added above them there must shift these too.
    lines[3] += WorkTimeText(summary.workTime, locale);
    lines[4] += QString::number(summary.powerOnCount);
    lines[5] += QString::number(summary.changeCount);
    return lines;
}

QString WorkTimeText(uint32_t workTime, const QLocale &locale) {
    // A work time of 1234 is 5 days (1200) and a rest of 34, shown as 3.4 hours with the locale's
    // decimal sign.
    const double hours = (workTime % kUnitsPerDay) / 10.0;
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return QString::number(workTime / kUnitsPerDay) + msg(msg_mfsc_log_days) +
           plain.toString(hours, 'g', QLocale::FloatingPointShortest) + msg(msg_mfsc_log_hours);
}

QString ChangeDateText(const LogRecord &r) {
    // The stored year counts from 2000, so 24 prints as 2024.
    return padded(r.day) + QLatin1Char('.') + padded(r.month) + QLatin1Char('.') +
           QString::number(2000 + r.year) + QLatin1Char(' ') + padded(r.hour) + QLatin1Char(':') +
           padded(r.minute) + QLatin1Char(':') + padded(r.second);
}

QString PcIdText(uint32_t pcId) {
    // Padded to eight digits: 0x1A2B becomes 00001A2B.
    return QStringLiteral("%1").arg(pcId, 8, 16, QLatin1Char('0')).toUpper();
}

QString ChangeDescription(const LogRecord &record) {
    return msg(typeText(record.type)) + valuesText(record);
}

QString ChangeLogLine(int lineNumber, const LogRecord &record) {
    // Pads the number to five characters so that the columns line up; a longer number is not cut.
    const QString head = QLatin1Char(' ') + QString::number(lineNumber).leftJustified(kNumberWidth);
    // Nothing from a damaged record is printed, neither its date nor its values.
    if (record.damaged())
        return head + msg(msg_mfsc_log_err_rec);
    return head + ChangeDateText(record) + QStringLiteral("  ") + PcIdText(record.pcId) +
           QStringLiteral("  ") + ChangeDescription(record);
}

} // namespace orsa
