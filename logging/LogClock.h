#pragma once

// Date and time as the log files carry them: the user's short date and long time formats.

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace orsa {

struct LogClock {
    QString date;
    QString time;
};

// The locale's long time format without its time-zone part: log lines carry the wall-clock time
// only ("14:56:22").
QString LongTimeFormat(const QLocale &locale);

LogClock LogClockText(const QDateTime &when, const QLocale &locale = QLocale::system());

} // namespace orsa
