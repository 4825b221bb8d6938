/*
 * Splits a catalogue into two tables by the form of each entry's context. Form texts are served on
 * demand when Qt calls translate(), while message texts wait until applyCatalogue() pushes them
 * into the program's own catalogue.
 */
#include "PoTranslator.h"

#include "PoCatalog.h"
#include "catalog/uresstr.h"

#include <QRegularExpression>

namespace orsa {

namespace {

// The separator keeps pairs apart that would otherwise join alike, such as "ab" with "c" and "a"
// with "bc".
QString formKey(const QString &context, const QString &source) {
    return context + QChar(0x0004) + source;
}

} // namespace

bool isCatalogueContext(const QString &context) {
    static const QRegularExpression pattern(QStringLiteral("^msg_[a-z0-9_]+$"));
    return pattern.match(context).hasMatch();
}

PoTranslator::PoTranslator(QObject *parent) : QTranslator(parent) {}

bool PoTranslator::loadPo(const QString &path) {
    const PoCatalog catalog = readPoCatalog(path);
    // Taken over even on failure, while the tables are cleared only after a good read.
    m_problems = catalog.problems;
    if (!catalog.ok)
        return false;
    m_forms.clear();
    m_catalogue.clear();
    for (const PoMessage &message : catalog.messages) {
        if (isCatalogueContext(message.context))
            m_catalogue.insert(message.context, message.translation);
        else
            m_forms.insert(formKey(message.context, message.source), message.translation);
    }
    m_language = catalog.language;
    m_path = path;
    return true;
}

QString PoTranslator::translate(const char *context, const char *sourceText, const char *disambiguation,
                                int) const {
    if (!sourceText || m_forms.isEmpty())
        return {};
    const QString ctx = QString::fromUtf8(context);
    const QString source = QString::fromUtf8(sourceText);
    // The exact "Form|comment" entry wins; without one, the entry for the plain form is tried.
    if (disambiguation && *disambiguation) {
        const auto it =
            m_forms.constFind(formKey(ctx + QLatin1Char('|') + QString::fromUtf8(disambiguation), source));
        if (it != m_forms.constEnd())
            return *it;
    }
    // An empty result lets Qt ask the next translator and in the end show the source text.
    return m_forms.value(formKey(ctx, source));
}

// Overridden because the base class knows only its own loaded data, and Qt sends no LanguageChange
// when an empty translator is installed.
bool PoTranslator::isEmpty() const {
    return m_forms.isEmpty() && m_catalogue.isEmpty();
}

int PoTranslator::applyCatalogue() const {
    int applied = 0;
    for (auto it = m_catalogue.constBegin(); it != m_catalogue.constEnd(); ++it)
        applied += setTranslation(it.key(), it.value()) ? 1 : 0;
    return applied;
}

} // namespace orsa
