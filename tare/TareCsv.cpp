/*
 * Converts the table to separated text and reads such text back. Reading goes over the text twice:
 * separatorOf picks the separator, then CsvReader walks the characters and hands each finished
 * record to a TareImport, which supplies the result. The reader stops as soon as the import
 * refuses.
 */
#include "TareCsv.h"

#include "TareImport.h"

#include <QStringList>

#include <array>

namespace orsa {

namespace {

constexpr QChar kSeparator = u';';
// In the order that decides between separators found on as many lines.
constexpr std::array<QChar, 3> kSeparators{u';', u'\t', u','};

QString quotedIfNeeded(const QString &field) {
    const bool plain = !field.contains(kSeparator) && !field.contains(u'"') && !field.contains(u'\n') &&
                       !field.contains(u'\r');
    if (plain)
        return field;
    // Inner quotes are doubled before the outer ones are added, which must stay single: 5" becomes
    // "5""".
    QString escaped = field;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

bool isLineEnd(QChar c) {
    return c == u'\n' || c == u'\r';
}

// A CR LF pair is one line end.
qsizetype skipLineEnd(const QString &text, qsizetype at) {
    return text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? at + 1 : at;
}

// The separator on most lines, counting only characters outside quotes.
QChar separatorOf(const QString &text) {
    std::array<int, kSeparators.size()> lines{};
    std::array<bool, kSeparators.size()> onThisLine{};
    bool quoted = false;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        // A doubled quote toggles twice and so changes nothing.
        if (!end && text[i] == u'"')
            quoted = !quoted;
        // The pass at text.size() counts a last line without a line end. CR LF closes two lines
        // here, the second empty and counting for nothing.
        if (end || (!quoted && isLineEnd(text[i]))) {
            for (std::size_t k = 0; k < kSeparators.size(); ++k)
                lines[k] += onThisLine[k] ? 1 : 0;
            onThisLine.fill(false);
        } else if (!quoted) {
            for (std::size_t k = 0; k < kSeparators.size(); ++k)
                onThisLine[k] = onThisLine[k] || text[i] == kSeparators[k];
        }
    }
    std::size_t best = 0;
    // Only a strictly larger count wins: for 1,5;20 both separators are on one line, and the
    // semicolon stays.
    for (std::size_t k = 1; k < kSeparators.size(); ++k)
        if (lines[k] > lines[best])
            best = k;
    return kSeparators[best];
}

// Splits a text into records of fields, each named by the line it starts on.
class CsvReader {
public:
    CsvReader(const QString &text, QChar separator) : m_text(text), m_separator(separator) {}

    void read(TareImport &import) {
        for (qsizetype i = 0; i < m_text.size() && !import.refused(); ++i) {
            const QChar c = m_text[i];
            // Quoted state comes first so that separators and line ends inside quotes stay text. A
            // quote opens quoting only while trimControl leaves nothing of the field; otherwise it
            // is an ordinary character.
            if (m_quoted)
                i = quotedChar(i);
            else if (c == u'"' && trimControl(m_field).isEmpty())
                startQuotes();
            else if (c == m_separator)
                endField();
            else if (isLineEnd(c))
                i = endRecord(import, i);
            else
                m_field += c;
        }
        // Covers a last record without a line end. endRecord clears both, so neither a final line
        // end nor a refusal adds a row here.
        if (!m_fields.isEmpty() || !m_field.isEmpty())
            endRecord(import, m_text.size());
    }

private:
    qsizetype quotedChar(qsizetype i) {
        const QChar c = m_text[i];
        if (c == u'"' && i + 1 < m_text.size() && m_text[i + 1] == u'"') {
            m_field += c;
            return i + 1;
        }
        if (c == u'"') {
            m_quoted = false;
            return i;
        }
        if (isLineEnd(c)) {
            i = skipLineEnd(m_text, i);
            ++m_line;
        }
        // c is still the first character of a line end, so a quoted CR LF enters the field as one
        // CR.
        m_field += c;
        return i;
    }
    void startQuotes() {
        m_quoted = true;
        m_field.clear();
    }
    void endField() {
        m_fields.append(m_field);
        m_field.clear();
    }
    qsizetype endRecord(TareImport &import, qsizetype i) {
        endField();
        import.addRow(m_recordLine, m_fields);
        m_fields.clear();
        if (i < m_text.size())
            i = skipLineEnd(m_text, i);
        m_recordLine = ++m_line;
        return i;
    }

    const QString &m_text;
    const QChar m_separator;
    QStringList m_fields;
    QString m_field;
    bool m_quoted = false;
    int m_line = 1;       // the line being read
    int m_recordLine = 1; // the line the record began on
};

} // namespace

QString tareCsvText(const TareTable &table) {
    QString text;
    for (const TareRow &row : table.rows())
        text += quotedIfNeeded(row.volume) + kSeparator + quotedIfNeeded(row.value) + QStringLiteral("\r\n");
    return text;
}

TareFileResult tableFromCsvText(const QString &text) {
    QString body = text;
    // Left in place, the byte order mark would become part of the first field.
    if (body.startsWith(QChar(0xFEFF)))
        body.remove(0, 1);
    TareImport import;
    CsvReader(body, separatorOf(body)).read(import);
    return import.result();
}

} // namespace orsa
