#pragma once

#include <QObject>
#include <QString>
#include <QTime>

namespace orsa {

// A link's notifications as they reach the thread that owns the link: the transmit and receive
// lamps and the port log. The log window and `orsa-cli --verbose` listen here; this is the program's
// only log. Each link has its own.
class PortLog : public QObject {
    Q_OBJECT
public:
    explicit PortLog(QObject *parent = nullptr) : QObject(parent) {}

    // A worker line: time of day in the locale's long time format, '.', milliseconds, a blank, text.
    void appendTimed(const QString &text);
    // A line of a blocking call of its own (no time prefix).
    void appendPlain(const QString &text);

    void indicateTx();
    void indicateRx();

signals:
    void line(const QString &text);
    void txIndicated();
    void rxIndicated();
};

// Formats a worker log line: the text is trimmed of blanks and control characters, and a text of 300
// characters or more is cut to its first 30 before trimming.
QString FormatPortLogLine(const QTime &time, const QString &text);

} // namespace orsa
