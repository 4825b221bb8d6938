/*
 * Joins names with commas, quoting just those that would otherwise be split or misread.
 */
#include "PortListText.h"

namespace orsa {

namespace {

bool needsQuotes(const QString &name) {
    for (const QChar c : name)
        if (c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char('"'))
            return true;
    return false;
}

QString quoted(const QString &name) {
    QString inner = name;
    // Inner quotes are doubled before the outer pair is added, or that pair would be doubled too:
    // a"b becomes "a""b".
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

} // namespace

QString commaText(const QStringList &names) {
    QStringList parts;
    parts.reserve(names.size());
    for (const QString &name : names)
        parts.append(needsQuotes(name) ? quoted(name) : name);
    return parts.join(QLatin1Char(','));
}

QString availablePortsLine(const QStringList &names) {
    return QStringLiteral("Доступные порты: ") + commaText(names);
}

} // namespace orsa
