#include "LogClock.h"

#include <QRegularExpression>

namespace orsa {

QString LongTimeFormat(const QLocale &locale) {
    QString format = locale.timeFormat(QLocale::LongFormat);
    // 't' (zone abbreviation) and the blank or brackets around it; quoted literals never hold it in
    // the formats the platforms deliver.
    static const QRegularExpression zone(QStringLiteral("\\s*\\(?t+\\)?"));
    format.remove(zone);
    return format.trimmed();
}

LogClock LogClockText(const QDateTime &when, const QLocale &locale) {
    return {locale.toString(when.date(), QLocale::ShortFormat),
            locale.toString(when.time(), LongTimeFormat(locale))};
}

} // namespace orsa
