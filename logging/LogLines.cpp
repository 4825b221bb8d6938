/*
 * Builds the text of the log lines from values the caller already holds: date, time and readings
 * joined by semicolons, and a start line of key=value pairs. Each function only returns a string
 * without a line break, so opening files, writing and ending lines are the caller's part.
 */
#include "LogLines.h"

#include <QStringList>

namespace orsa {

namespace {

// N and F are 16-bit and reach at most 65535, so in those fields the marker cannot be mistaken for
// a reading.
const QString kMissing = QStringLiteral("999999");

QStringList sensorFields(const LoggedSensor &s) {
    return {QString::number(s.levelN), QString::number(s.freqF), QString::number(s.temperature),
            QString::number(s.rawFreq), QString::number(s.levelStable ? 1 : 0)};
}

// The prefix opens with a blank, so the pairs separate themselves: " dut1.sn=5
// dut1.full.freq=...".
QString startFields(int number, const LoggedSensor &s) {
    const QString prefix = QStringLiteral(" dut%1.").arg(number);
    return prefix + QStringLiteral("sn=") + QString::number(s.serialNumber) + prefix +
           QStringLiteral("full.freq=") + QString::number(s.freqFull) + prefix +
           QStringLiteral("empty.freq=") + QString::number(s.freqEmpty);
}

} // namespace

QString TareLogStartLine(const LogClock &clock, const LoggedSensor &first, const LoggedSensor &second) {
    return QStringLiteral("========== LOG START at") + clock.date + QLatin1Char(' ') + clock.time +
           startFields(1, first) + startFields(2, second) + QStringLiteral(" ==========");
}

QString TareLogDataLine(const LogClock &clock, const LoggedSensor &first, const LoggedSensor &second) {
    QStringList fields{clock.date, clock.time};
    fields << sensorFields(first) << sensorFields(second);
    return fields.join(QLatin1Char(';'));
}

QString DataLogLine(const LogClock &clock, std::optional<uint32_t> rawFreq, std::optional<LiveReading> live) {
    QStringList fields{clock.date, clock.time};
    fields << (rawFreq ? QString::number(*rawFreq) : kMissing);
    // Both live fields are filled either way, so a line always has five fields.
    if (live)
        fields << QString::number(live->levelN) << QString::number(live->freqF);
    else
        fields << kMissing << kMissing;
    return fields.join(QLatin1Char(';'));
}

QString PaddedSerialNumber(uint32_t serialNumber) {
    return QStringLiteral("%1").arg(serialNumber, 9, 10, QLatin1Char('0'));
}

} // namespace orsa
