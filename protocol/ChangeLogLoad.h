#pragma once

// Loading the sensor's change log as text: the summary, the header with its values, then one line
// per record of the log window, oldest first.

#include <QLocale>
#include <QString>

#include <functional>

namespace orsa {

class TDUT;

enum class LogLoadResult {
    Done,
    Empty,         // the header was given; the sensor holds no records
    SummaryFailed, // nothing was given
    RecordFailed,  // the lines read so far were given
};

// The sensor's link is held meanwhile. Every line goes to emitLine as soon as it is known; progress(done,
// total) follows each record. A damaged record takes its line and the load moves on to the next index.
LogLoadResult LoadChangeLog(TDUT &sensor, const std::function<void(const QString &)> &emitLine,
                            const std::function<void(int done, int total)> &progress = {},
                            const QLocale &locale = QLocale());

} // namespace orsa
