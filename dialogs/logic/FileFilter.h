#pragma once

// File-dialog filters as the catalogue writes them, "Description|*.ext" (pairs joined by '|'), in
// the form Qt's file dialogs take: "Description (*.ext)" joined by ";;".

#include <QString>

namespace orsa {

QString QtFileFilter(const QString &catalogueFilter);

} // namespace orsa
