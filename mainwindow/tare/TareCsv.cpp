/*
 * Converts the tare table to semicolon-separated text and back. Reading splits the text into
 * lines, drops a byte order mark, looks for a header, and hands tableFromSheet a lookup that
 * presents the lines as a worksheet. The stop at an incomplete row and the row limit therefore
 * come from there.
 */
#include "TareCsv.h"

#include "TareImport.h"

#include <QStringList>

namespace orsa {

namespace {

constexpr QChar kSeparator = u';';

QString quotedIfNeeded(const QString &field) {
    const bool plain = !field.contains(kSeparator) && !field.contains(u'"') && !field.contains(u'\n') &&
                       !field.contains(u'\r');
    if (plain)
        return field;
    QString escaped = field;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

// The order of candidates matters: "12,5;300" splits at the semicolon and keeps its comma. The
// choice is made for each line separately.
QChar separatorOf(const QString &line) {
    for (QChar candidate : {u';', u',', u'\t'}) {
        if (line.contains(candidate))
            return candidate;
    }
    return kSeparator;
}

// Splits one line at the separator, honouring double quotes ("" inside quotes is one quote).
QStringList splitFields(const QString &line, QChar separator) {
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"' && trimControl(field).isEmpty()) {
            // A quote opens a quoted field only when nothing but blanks precedes it, and those
            // blanks are dropped; later in a field it is an ordinary character.
            quoted = true;
            field.clear();
        } else if (c == separator) {
            fields.append(trimControl(field));
            field.clear();
        } else {
            field += c;
        }
    }
    fields.append(trimControl(field));
    return fields;
}

TareRow rowOf(const QString &line) {
    const QStringList fields = splitFields(line, separatorOf(line));
    // For a missing field value() gives an empty text, which later ends the table.
    return TareRow{fields.value(0), fields.value(1)};
}

// A header names its columns: its volume field does not begin like a number.
bool isHeader(const TareRow &row) {
    // An empty first volume is no header, so the line stays a data row and ends the reading at
    // once.
    if (row.volume.isEmpty())
        return false;
    const QChar first = row.volume.front();
    return !first.isDigit() && first != u'+' && first != u'-' && first != u'.';
}

} // namespace

QString tareCsvText(const TareTable &table) {
    QString text;
    for (const TareRow &row : table.rows())
        text += quotedIfNeeded(row.volume) + kSeparator + quotedIfNeeded(row.value) + QStringLiteral("\r\n");
    return text;
}

TareFileResult tableFromCsvText(const QString &text) {
    // Lines ending in CR LF keep their CR here; trimControl removes it from the last field.
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF)))
        lines.first().remove(0, 1);
    qsizetype first = 0;
    if (!lines.isEmpty() && isHeader(rowOf(lines.first())))
        first = 1;
    return tableFromSheet([&](int row, int column) -> QString {
        const qsizetype index = first + row - kImportFirstRow;
        if (index < 0 || index >= lines.size())
            return {};
        const TareRow parsed = rowOf(lines[index]);
        return column == kImportVolumeColumn ? parsed.volume : parsed.value;
    });
}

} // namespace orsa
