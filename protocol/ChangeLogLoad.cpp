/*
 * Reads the log counters first, then asks for the records of the window one by one and emits each
 * as text. A record is decoded from the link's receive frame, so its line is made before the next
 * request goes out.
 */
#include "ChangeLogLoad.h"

#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"
#include "prototext/ChangeLogText.h"

namespace orsa {

SensorOutcome LoadChangeLog(TDUT &sensor, const std::function<void(const QString &)> &emitLine,
                            const std::function<void(int, int)> &progress, const QLocale &locale) {
    const SensorLink::Hold hold(sensor.link());
    if (!sensor.ReadLogSummary())
        return SensorOutcome::Failed;
    const LogSummary summary{sensor.PowerOnCount, sensor.ChangeCount, sensor.WorkTime};
    for (const QString &line : ChangeLogHeader(summary, locale))
        emitLine(line);
    if (summary.changeCount == 0)
        return SensorOutcome::Nothing;
    const LogWindow window = ChangeLogWindow(summary.changeCount);
    // As a byte the index wraps from 255 to 0: first 250 with count 10 asks 250 to 255, then 0 to
    // 3.
    uint8_t index = window.first;
    for (int line = 1; line <= window.count; ++line, ++index) {
        if (!sensor.ReadLogRecord(index))
            return SensorOutcome::Partial;
        emitLine(ChangeLogLine(line, sensor.LastLogRecord()));
        if (progress)
            progress(line, window.count);
    }
    return SensorOutcome::Done;
}

} // namespace orsa
