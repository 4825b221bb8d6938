#pragma once

// The name a save dialog's answer is written under, and the format it is written in. The user's
// choice of filter decides the format when the name does not: a name without an extension (or
// with one that names none of the dialog's formats) is written in the chosen filter's format and
// gets its extension, so that the file opens again by its name; a name whose extension is one of
// the dialog's follows that extension, whatever filter was left chosen.

#include <QString>
#include <QStringList>

namespace orsa {

// The extensions a filter entry offers, in lower case and in order: "CSV (*.csv *.txt)" gives csv,
// txt. An entry of several filters ("A (*.a);;B (*.b)") gives them all.
QStringList FilterExtensions(const QString &filter);

struct SaveName {
    QString path;      // the name to write
    QString extension; // the format to write it in, as its extension in lower case; empty: any
};

// chosen: the name the dialog returned (not empty); filters: the dialog's filter string;
// selected: the entry the user left chosen, empty when the dialog did not say (then the first).
SaveName ResolveSaveName(const QString &chosen, const QString &filters, const QString &selected = QString());

} // namespace orsa
