#include "DateText.h"

#include "uresstr.h"

#include <QLocale>

namespace orsa {

QString ReportDateTimeFormat() {
    const QString format = msg(msg_report_datetime);
    // A translation without a four-digit year would print an ambiguous date: the built-in one then.
    return format.contains(QLatin1String("yyyy")) ? format : msgDefault(msg_report_datetime);
}

QString ReportDateTimeText(const QDateTime &when) {
    // Digits only: the C locale needs no month names and never changes the digits.
    return QLocale::c().toString(when, ReportDateTimeFormat());
}

} // namespace orsa
