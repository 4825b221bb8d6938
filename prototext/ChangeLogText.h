#pragma once

// The change log as text: the fixed header, the summary values and one fixed-column line per record,
// with the catalogue's texts of the current language. The change-log page and orsa-cli print these.

#include "codec/Codecs.h"

#include <QLocale>
#include <QString>
#include <QStringList>

namespace orsa {

// Lines 1 to 9 of the log text; with a summary, lines 4 to 6 carry its values.
QStringList ChangeLogHeader();
QStringList ChangeLogHeader(const LogSummary &summary, const QLocale &locale = QLocale());

// Operating time in tenths of an hour as "D дн. H ч.", hours in the shortest form with the locale's
// decimal separator.
QString WorkTimeText(uint32_t workTime, const QLocale &locale = QLocale());

// The line of record number lineNumber (counted from 1): number, date and time, PC identifier and
// description, or the number and "Ошибочная запись" for a damaged record.
QString ChangeLogLine(int lineNumber, const LogRecord &record);

// The description of a change: the text of its type followed by its values.
QString ChangeDescription(const LogRecord &record);

// "dd.mm.yyyy hh:mm:ss" of a record.
QString ChangeDateText(const LogRecord &record);

// The PC identifier as eight upper-case hexadecimal digits.
QString PcIdText(uint32_t pcId);

} // namespace orsa
