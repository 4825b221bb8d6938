#include "FileFilter.h"

#include <QStringList>

namespace orsa {

QString QtFileFilter(const QString &catalogueFilter) {
    const QStringList parts = catalogueFilter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Qt separates several patterns of one filter by blanks, the catalogue by semicolons.
        const QString patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ');
        filters << parts[i].trimmed() + QStringLiteral(" (") + patterns.trimmed() + u')';
    }
    if (parts.size() % 2 != 0 && !parts.last().trimmed().isEmpty())
        filters << parts.last().trimmed(); // a pattern without a description
    return filters.join(QStringLiteral(";;"));
}

} // namespace orsa
