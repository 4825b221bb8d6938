/*
 * Compares the suffix of the chosen name with the extensions a pattern search finds in the
 * dialog's filters, and appends the first one offered when the name's own does not count.
 */
#include "SaveName.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace orsa {

QStringList FilterExtensions(const QString &filter) {
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    QStringList extensions;
    for (auto it = pattern.globalMatch(filter); it.hasNext();) {
        const QString extension = it.next().captured(1).toLower();
        if (!extensions.contains(extension))
            extensions << extension;
    }
    return extensions;
}

SaveName ResolveSaveName(const QString &chosen, const QString &filters, const QString &selected) {
    const QString suffix = QFileInfo(chosen).suffix().toLower();
    if (!suffix.isEmpty() && FilterExtensions(filters).contains(suffix))
        return {chosen, suffix};
    const QString entry = selected.isEmpty() ? filters.section(QStringLiteral(";;"), 0, 0) : selected;
    const QStringList offered = FilterExtensions(entry);
    // An entry such as "All (*)" has no letters after a dot, so nothing is offered and the name
    // stays as typed.
    if (offered.isEmpty())
        return {chosen, suffix};
    // "name." would become "name..csv"
    QString base = chosen;
    while (base.endsWith(QLatin1Char('.')))
        base.chop(1);
    // An unknown suffix is kept, not replaced: "data.old" under a CSV entry becomes
    // "data.old.csv".
    return {base + QLatin1Char('.') + offered.first(), offered.first()};
}

} // namespace orsa
