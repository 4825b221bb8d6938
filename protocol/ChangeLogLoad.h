#pragma once

// Loading the sensor's change log as text: the summary, the header with its values, then one line
// per record of the log window, oldest first.

#include "SensorOutcome.h"

#include <QLocale>
#include <QString>

#include <functional>

namespace orsa {

class TDUT;

// The sensor's link is held meanwhile. Every line goes to emitLine as soon as it is known; progress(done,
// total) follows each record. A damaged record takes its line and the load moves on to the next index.
// Done; Nothing: the header was given, the sensor holds no records; Failed: the summary was not read,
// nothing was given; Partial: a record was not read, the lines read so far were given.
SensorOutcome LoadChangeLog(TDUT &sensor, const std::function<void(const QString &)> &emitLine,
                            const std::function<void(int done, int total)> &progress = {},
                            const QLocale &locale = QLocale());

} // namespace orsa
