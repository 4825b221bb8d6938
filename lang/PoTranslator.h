#pragma once

// A QTranslator fed from a gettext PO catalogue. One file serves two kinds of text:
// - form texts: msgctxt is the form class, msgid the Russian source text, as Qt Designer's
//   retranslateUi asks for them through QCoreApplication::translate(form class, source text).
//   A Designer disambiguation comment goes into msgctxt as "FormClass|comment";
// - message catalogue texts: msgctxt is a msg_ identifier (msgid its Russian default); these are set
//   into the catalogue with applyCatalogue() and are not served through translate().

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTranslator>

namespace orsa {

class PoTranslator : public QTranslator {
    Q_OBJECT

public:
    explicit PoTranslator(QObject *parent = nullptr);

    // Reads the catalogue at `path`. On failure (missing, unreadable or malformed file) the translator
    // keeps what it held before and problems() tells why.
    bool loadPo(const QString &path);

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;

    // The catalogue's "Language" header field and the file it came from.
    QString catalogueLanguage() const { return m_language; }
    QString cataloguePath() const { return m_path; }

    // Catalogue texts read, by msg_ identifier.
    const QHash<QString, QString> &catalogueTexts() const { return m_catalogue; }
    // Sets the current text of every catalogue entry the file translates; returns how many were set.
    // Identifiers the program does not know are skipped.
    int applyCatalogue() const;

    // What the last loadPo() reported.
    QStringList problems() const { return m_problems; }

private:
    QHash<QString, QString> m_forms; // key: context, U+0004, source text (gettext's own joining)
    QHash<QString, QString> m_catalogue;
    QString m_language;
    QString m_path;
    QStringList m_problems;
};

// True for a msgctxt that names a catalogue entry rather than a form.
bool isCatalogueContext(const QString &context);

} // namespace orsa
