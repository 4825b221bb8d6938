#include "PortLog.h"

#include <QLocale>

namespace orsa {

namespace {

bool isBlankOrControl(QChar c) {
    return c.isSpace() || c.category() == QChar::Other_Control;
}

QString trimmed(const QString &text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrControl(text[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// The locale's long time format without its time-zone field, which adds nothing to a log read on
// the same PC and would stand between the seconds and the milliseconds.
QString longTimeFormat() {
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return format.trimmed();
}

} // namespace

QString FormatPortLogLine(const QTime &time, const QString &text) {
    const QString body = trimmed(text.size() >= 300 ? text.left(30) : text);
    return QLocale::system().toString(time, longTimeFormat()) + QLatin1Char('.') +
           QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0')) + QLatin1Char(' ') + body;
}

void PortLog::appendTimed(const QString &text) {
    emit line(FormatPortLogLine(QTime::currentTime(), text));
}

void PortLog::appendPlain(const QString &text) {
    emit line(text);
}

void PortLog::indicateTx() {
    emit txIndicated();
}

void PortLog::indicateRx() {
    emit rxIndicated();
}

} // namespace orsa
