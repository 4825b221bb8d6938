// The first table of an OpenDocument spreadsheet (PackageSheet.h), from the package's content.xml:
// each cell by its office:value-type, rows and cells repeated as the file says, as far as a sheet
// reaches.
#include "PackageSheet.h"

#include <QCoreApplication>
#include <QDate>
#include <QXmlStreamReader>

namespace orsa {

namespace {

constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
// More cells than this (a tare table has 3 x 129) are no tare table.
constexpr qint64 kMaxCells = qint64{1} << 20;

const QString kTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

bool is(const QXmlStreamReader &xml, const QString &space, QStringView name) {
    return xml.namespaceUri() == space && xml.name() == name;
}

int repeats(const QXmlStreamAttributes &attributes, const char *name) {
    const int count = attributes.value(kTable, QLatin1String(name)).toInt();
    return count > 1 ? count : 1;
}

// The text inside a paragraph or a span (the reader at its start), spaces, tabs and line breaks
// written as elements included.
QString paragraphText(QXmlStreamReader &xml) {
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement())
            break;
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement()) {
            if (is(xml, kText, u"s")) {
                const int count = xml.attributes().value(kText, QLatin1String("c")).toInt();
                text += QString(std::clamp(count, 1, 1024), u' ');
                xml.skipCurrentElement();
            } else if (is(xml, kText, u"tab")) {
                text += u'\t';
                xml.skipCurrentElement();
            } else if (is(xml, kText, u"line-break")) {
                text += u'\n';
                xml.skipCurrentElement();
            } else if (is(xml, kOffice, u"annotation") || is(xml, kText, u"note")) {
                xml.skipCurrentElement(); // a comment, not what the cell shows
            } else {
                text += paragraphText(xml); // a span, a link, a field
            }
        }
    }
    return text;
}

// The paragraphs of a cell (the reader at its start), as the sheet shows them.
QString shownText(QXmlStreamReader &xml) {
    QString text;
    bool first = true;
    while (xml.readNextStartElement()) {
        if (is(xml, kText, u"p") || is(xml, kText, u"h")) {
            if (!first)
                text += u'\n';
            first = false;
            text += paragraphText(xml);
        } else {
            xml.skipCurrentElement();
        }
    }
    return text;
}

bool isErrorText(const QString &text) {
    static const QStringList errors{QStringLiteral("#NULL!"),  QStringLiteral("#DIV/0!"),
                                    QStringLiteral("#VALUE!"), QStringLiteral("#REF!"),
                                    QStringLiteral("#NAME?"),  QStringLiteral("#NUM!"),
                                    QStringLiteral("#N/A")};
    return errors.contains(text) || text.startsWith(QLatin1String("Err:"));
}

// A date as a spreadsheet counts it: days since 1899-12-30, the time of day as a fraction.
std::optional<double> dateSerial(QStringView value) {
    const QDateTime at = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    const QDate day = at.isValid() ? at.date() : QDate::fromString(value.toString(), Qt::ISODate);
    if (!day.isValid())
        return std::nullopt;
    const double days = static_cast<double>(QDate(1899, 12, 30).daysTo(day));
    return at.isValid() ? days + at.time().msecsSinceStartOfDay() / 86400000.0 : days;
}

SheetCell numberOr(QStringView value, const QString &shown) {
    bool number = false;
    const double parsed = value.toDouble(&number);
    return number ? SheetCell{sheetNumberText(parsed)} : SheetCell{shown};
}

// The cell as the sheet shows it, from its attributes and shown text; nothing for an empty cell.
std::optional<SheetCell> shownCell(const QXmlStreamAttributes &attributes, const QString &shown) {
    const QStringView type = attributes.value(kOffice, QLatin1String("value-type"));
    if (attributes.hasAttribute(kTable, QLatin1String("formula"))) {
        // The result as the file stores it: an error (LibreOffice marks it in its own namespace, other
        // writers store the error's text), or no result at all.
        for (const QXmlStreamAttribute &attribute : attributes)
            if (attribute.name() == u"value-type" && attribute.value() == u"error")
                return SheetCell{shown, SheetCell::Error};
        if (type.isEmpty() || ((type == u"string" || type == u"float") && isErrorText(shown)))
            return SheetCell{shown, SheetCell::Error};
    }
    if (type == u"float" || type == u"percentage" || type == u"currency")
        return numberOr(attributes.value(kOffice, QLatin1String("value")), shown);
    if (type == u"boolean")
        return SheetCell{attributes.value(kOffice, QLatin1String("boolean-value")) == u"true"
                             ? QStringLiteral("TRUE")
                             : QStringLiteral("FALSE")};
    if (type == u"date") {
        const std::optional<double> serial =
            dateSerial(attributes.value(kOffice, QLatin1String("date-value")));
        return serial ? SheetCell{sheetNumberText(*serial)} : SheetCell{shown};
    }
    if (type == u"string") {
        const QStringView stored = attributes.value(kOffice, QLatin1String("string-value"));
        return SheetCell{attributes.hasAttribute(kOffice, QLatin1String("string-value")) ? stored.toString()
                                                                                         : shown};
    }
    if (type.isEmpty())
        return std::nullopt;
    return SheetCell{shown}; // time, and types to come
}

// The cells of the first table in content.xml (found set when there is one); nothing when it holds
// more than a tare table's sheet could, or (damaged set) is no well-formed XML.
std::optional<SheetCellOverrides> tableCells(const QByteArray &content, bool *found, bool *damaged) {
    SheetCellOverrides cells;
    QXmlStreamReader xml(content);
    int depth = 0; // of elements inside the first table
    int row = 0;
    *found = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && *found && --depth == 0)
            break; // only the first table
        if (!xml.isStartElement())
            continue;
        if (!*found) {
            if (is(xml, kTable, u"table")) {
                *found = true;
                depth = 1;
            }
            continue;
        }
        ++depth;
        if (is(xml, kTable, u"table")) {
            xml.skipCurrentElement(); // a table inside a cell's drawing: not the sheet's cells
            --depth;
            continue;
        }
        if (!is(xml, kTable, u"table-row"))
            continue;
        const int rowRepeats = repeats(xml.attributes(), "number-rows-repeated");
        int column = 0;
        QList<QPair<int, SheetCell>> rowCells; // column -> cell, for each of the repeated rows
        while (xml.readNextStartElement()) {
            const QXmlStreamAttributes attributes = xml.attributes();
            const int columnRepeats = repeats(attributes, "number-columns-repeated");
            const bool cell = is(xml, kTable, u"table-cell") || is(xml, kTable, u"covered-table-cell");
            const QString shown = cell ? shownText(xml) : (xml.skipCurrentElement(), QString());
            if (cell)
                if (const std::optional<SheetCell> one = shownCell(attributes, shown))
                    for (int c = column; c < std::min(column + columnRepeats, kMaxColumns); ++c)
                        rowCells.append({c, *one});
            if (qint64{rowCells.size()} * std::min(rowRepeats, kMaxRows - row) + cells.size() > kMaxCells)
                return std::nullopt;
            column = std::min(column + columnRepeats, kMaxColumns);
        }
        --depth; // the row's end, read above
        for (int r = row; r < std::min(row + rowRepeats, kMaxRows); ++r)
            for (const auto &[c, one] : rowCells)
                cells.insert({r, c}, one);
        row = std::min(row + rowRepeats, kMaxRows);
    }
    *damaged = xml.hasError();
    if (*damaged)
        return std::nullopt;
    return cells;
}

} // namespace

Loaded<SheetCellOverrides> odsFirstTableCells(const ZipPackage &package) {
    using Result = Loaded<SheetCellOverrides>;
    const QString damagedText =
        QCoreApplication::translate("TareFile", "это не электронная таблица этого типа или она повреждена");
    const std::optional<QByteArray> content = package.member("content.xml");
    if (!content)
        return Result::failure(damagedText);
    bool found = false;
    bool damaged = false;
    std::optional<SheetCellOverrides> cells = tableCells(*content, &found, &damaged);
    if (!found && cells)
        return Result::failure(QCoreApplication::translate("TareFile", "в книге нет ни одного листа"));
    if (!cells)
        return Result::failure(
            damaged ? damagedText
                    : QCoreApplication::translate("TareFile", "первый лист не удаётся прочитать"));
    return Result::success(*std::move(cells));
}

} // namespace orsa
