#pragma once

// The date and time that the program's own reports and exports print (the sensor passport, in the
// window and from orsa-cli): one format per interface language, always with a four-digit year and
// digits only, so that it reads the same whatever the system's locale (the window runs under the
// desktop's, the command-line tool often under C). The format is a catalogue text: a language brings
// its own with its translation.
//
// Not for the files whose layout is fixed elsewhere: the change log's record lines keep
// "dd.mm.yyyy hh:mm:ss" (ChangeLogText.h), and the data logs keep the system's short date and long
// time (logging/LogClock.h).

#include <QDateTime>
#include <QString>

namespace orsa {

// The format of the current language, as QDateTime::toString takes it ("dd.MM.yyyy HH:mm" in Russian).
QString ReportDateTimeFormat();

// when in that format.
QString ReportDateTimeText(const QDateTime &when);

} // namespace orsa
