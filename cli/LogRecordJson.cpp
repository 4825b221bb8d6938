/*
 * Turns the change log's summary and records into JSON objects. LogRecordJson settles damaged
 * records first, then adds the time, the texts and a nested object of values. That object comes
 * from fieldsOf, which picks a decoder by the record's type, because the same five value bytes
 * mean something different in each type. The functions share no state, so they can be called in
 * any order.
 */
#include "LogRecordJson.h"

#include "codec/Commands.h"
#include "prototext/ChangeLogText.h"

#include <QDateTime>

namespace orsa::cli {

namespace {

// The summary counts work time in tenths of an hour: 1234 units give 123.4 hours.
constexpr double kWorkTimeUnitsPerHour = 10.0;

QJsonObject settingsFields(const std::array<uint8_t, 5> &b) {
    // The first byte holds the speed code in its upper four bits and the mode in its lowest two:
    // 0x52 gives code 5 and mode 2. The frequency has its high byte first: 7 and 255 give 7 * 256
    // + 255 = 2047.
    return {{QStringLiteral("speed"), qint64(SpeedFromCode(b[0] >> 4))},
            {QStringLiteral("mode"), b[0] & 3},
            {QStringLiteral("interval"), b[1]},
            {QStringLiteral("filter"), b[2]},
            {QStringLiteral("freqmax"), b[3] * 256 + b[4]}};
}

QJsonObject analogFields(const std::array<uint8_t, 5> &b) {
    const AnalogOutput out = UnpackAnalogOutput(b.data());
    return {{QStringLiteral("vdd"), out.vdd},
            {QStringLiteral("vmin"), out.vmin},
            {QStringLiteral("vmax"), out.vmax}};
}

QJsonObject manualCalibFields(const std::array<uint8_t, 5> &b) {
    // Here the low byte comes first, unlike in settingsFields: 0x10, 0x27, 0, 0 give 10000. The
    // bytes are widened before the shift, as a plain uint8_t would become a signed int and a top
    // byte from 0x80 up would reach its sign bit.
    const uint32_t hz =
        uint32_t{b[1]} | (uint32_t{b[2]} << 8) | (uint32_t{b[3]} << 16) | (uint32_t{b[4]} << 24);
    const QString point = b[0] == 1   ? QStringLiteral("empty")
                          : b[0] == 2 ? QStringLiteral("full")
                                      : QString();
    return {{QStringLiteral("point"), point}, {QStringLiteral("frequency"), qint64(hz)}};
}

// The values a change type carries, by name; types without values give none.
QJsonObject fieldsOf(const LogRecord &record) {
    const auto &b = record.values;
    switch (record.type) {
    case 1:
        return {{QStringLiteral("address"), b[0]}};
    case 7:
        return settingsFields(b);
    case 12:
        return {{QStringLiteral("pullup"), b[0] != 0}};
    case 13:
        return analogFields(b);
    case 14:
        return {{QStringLiteral("useTable"), b[0] != 0}};
    case 15:
        return manualCalibFields(b);
    default:
        return {};
    }
}

QString isoTime(const LogRecord &r) {
    // The year is stored as an offset from 2000: 24 means 2024.
    const QDateTime time(QDate(2000 + r.year, r.month, r.day), QTime(r.hour, r.minute, r.second));
    // A record the sensor stored with an impossible date keeps its text.
    return time.isValid() ? time.toString(Qt::ISODate) : ChangeDateText(r);
}

} // namespace

QJsonObject LogSummaryJson(const LogSummary &summary) {
    return {{QStringLiteral("powerOnCount"), summary.powerOnCount},
            {QStringLiteral("changeCount"), summary.changeCount},
            {QStringLiteral("workTimeHours"), summary.workTime / kWorkTimeUnitsPerHour}};
}

QJsonObject LogRecordJson(int number, const LogRecord &record) {
    // Returns before any value is decoded, since the bytes of a damaged record mean nothing.
    if (record.damaged())
        return {{QStringLiteral("number"), number}, {QStringLiteral("damaged"), true}};
    return {{QStringLiteral("number"), number},
            {QStringLiteral("time"), isoTime(record)},
            {QStringLiteral("pcId"), PcIdText(record.pcId)},
            {QStringLiteral("type"), record.type},
            {QStringLiteral("description"), ChangeDescription(record)},
            {QStringLiteral("fields"), fieldsOf(record)}};
}

} // namespace orsa::cli
