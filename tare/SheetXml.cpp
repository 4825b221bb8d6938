/*
 * Pulls the cells of a first worksheet out of .xlsx or .ods XML in one forward pass and hands
 * them, with their place, to a callback. The helpers share the caller's QXmlStreamReader: they are
 * entered at a start tag and leave it at the matching end tag, and the loops and depth counts
 * around them rely on that. Broken XML ends a loop through atEnd(), so text gathered until then is
 * partial and hasError() must be asked afterwards. odsTableCells sits on readOdsRows and writes
 * out the repeats that it reports as counts.
 */
#include "SheetXml.h"

#include <algorithm>

namespace orsa::sheetxml {

namespace {

// The column of an A1 reference ("AB12" -> 27), -1 when it has none.
int columnOf(QStringView reference) {
    // Letters are digits 1 to 26 of a base 26 number without a zero: "AB" gives 1, then 1 * 26 + 2
    // = 28, and 28 - 1 = 27. The loop stops once the sum passes kMaxColumns, so a long run of
    // letters cannot overflow, and the result is still out of bounds for the caller to drop.
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i] >= u'A' && reference[i] <= u'Z' && column <= kMaxColumns; ++i)
        column = column * 26 + (reference[i].unicode() - u'A' + 1);
    return i == 0 ? -1 : column - 1;
}

bool is(const QXmlStreamReader &xml, const QString &space, QStringView name) {
    return xml.namespaceUri() == space && xml.name() == name;
}

// An absent or unreadable count makes toInt() return 0, which counts as a single cell or row, like
// a negative one.
int repeats(const QXmlStreamAttributes &attributes, const char *name) {
    const int count = attributes.value(kTableNs, QLatin1String(name)).toInt();
    return count > 1 ? count : 1;
}

// The text inside a paragraph or a span (the reader at its start), spaces, tabs and line breaks
// written as elements included.
QString paragraphText(QXmlStreamReader &xml) {
    // Child elements are consumed whole, by a skip or by the recursion, so the first end tag this
    // loop meets is that of the element it was entered at.
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement())
            break;
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement()) {
            if (is(xml, kTextNs, u"s")) {
                const int count = xml.attributes().value(kTextNs, QLatin1String("c")).toInt();
                // A missing count reads as 0 and still means one space; the upper bound keeps a
                // huge count in a small file from allocating a huge string.
                text += QString(std::clamp(count, 1, 1024), u' ');
                xml.skipCurrentElement();
            } else if (is(xml, kTextNs, u"tab")) {
                text += u'\t';
                xml.skipCurrentElement();
            } else if (is(xml, kTextNs, u"line-break")) {
                text += u'\n';
                xml.skipCurrentElement();
            } else if (is(xml, kOfficeNs, u"annotation") || is(xml, kTextNs, u"note")) {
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
    // A flag rather than a test for empty text, so that an empty first paragraph keeps its line:
    // "" and "a" give "\na".
    bool first = true;
    while (xml.readNextStartElement()) {
        if (is(xml, kTextNs, u"p") || is(xml, kTextNs, u"h")) {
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

} // namespace

const QString kTableNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kOfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kTextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

std::optional<QString> firstSheetId(const QByteArray &workbook) {
    QXmlStreamReader xml(workbook);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"sheet")
            continue;
        // The id is recognised by having a namespace, whatever prefix the file binds to it; a
        // plain id attribute is passed over. The search ends at the first sheet even if it has no
        // such id, and XML after that point is not checked.
        for (const QXmlStreamAttribute &attribute : xml.attributes())
            if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty())
                return attribute.value().toString();
        return QString();
    }
    if (xml.hasError())
        return std::nullopt;
    return QString();
}

QString richText(QXmlStreamReader &xml) {
    QString text;
    // Counts the open item and its runs. A <t> leaves it unchanged because readElementText() also
    // consumes the end tag, and skipped elements take their own <t> with them.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            --depth;
        } else if (xml.isStartElement()) {
            if (xml.name() == u"t")
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (xml.name() == u"r")
                ++depth;
            else
                xml.skipCurrentElement();
        }
    }
    return text;
}

bool readXlsxCells(const QByteArray &sheet, const std::function<bool(int, int, const XlsxCell &)> &take) {
    QXmlStreamReader xml(sheet);
    // Positions may be left out of the file, so both counters start one before the first place. A
    // row with r="5" becomes 4 and a following row without r becomes 5; cells within a row count
    // on in the same way.
    int row = -1;
    int column = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"row") {
            const int r = xml.attributes().value(QLatin1String("r")).toInt();
            row = r > 0 ? r - 1 : row + 1;
            column = -1;
            continue;
        }
        if (xml.name() != u"c")
            continue;
        const int c = columnOf(xml.attributes().value(QLatin1String("r")));
        column = c >= 0 ? c : column + 1;
        XlsxCell cell;
        cell.type = xml.attributes().value(QLatin1String("t")).toString();
        while (xml.readNextStartElement()) {
            if (xml.name() == u"v") {
                cell.value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (xml.name() == u"is") {
                cell.inlineString = richText(xml);
            } else {
                // Kept once set, since an element after the <f> would otherwise clear it.
                cell.formula = cell.formula || xml.name() == u"f";
                xml.skipCurrentElement();
            }
        }
        // A cell outside any row still has row -1 and is dropped here too.
        if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns)
            continue;
        // A stop asked for by the callback is no damage, so it returns true with the rest of the
        // part unread.
        if (!take(row, column, cell))
            return true;
    }
    return !xml.hasError();
}

bool readOdsRows(const QByteArray &content, bool *found,
                 const std::function<bool(int, int, const QList<OdsCell> &)> &take) {
    QXmlStreamReader xml(content);
    int depth = 0; // of the elements open inside the first table
    int row = 0;
    *found = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // Row elements are not in the count, because the cell loop below consumes their end tags.
        // A table opens at 1, a group of header rows makes it 2, the group's end 1, and the
        // table's end 0.
        if (xml.isEndElement() && *found && --depth == 0)
            break; // only the first table
        if (!xml.isStartElement())
            continue;
        if (!*found) {
            if (is(xml, kTableNs, u"table")) {
                *found = true;
                depth = 1;
            }
            continue;
        }
        if (is(xml, kTableNs, u"table")) {
            xml.skipCurrentElement(); // a table inside a cell's drawing: not the sheet's cells
            continue;
        }
        // Anything else, such as a group of rows, is entered rather than skipped, since rows may
        // lie inside it.
        if (!is(xml, kTableNs, u"table-row")) {
            ++depth;
            continue;
        }
        // Near the bottom the repeat is cut: at row 1048570, a count of 1000 becomes 6. After that
        // it is 0, so further rows are read past without a call.
        const int rows = std::min(repeats(xml.attributes(), "number-rows-repeated"), kMaxRows - row);
        QList<OdsCell> cells;
        int column = 0;
        while (xml.readNextStartElement()) {
            OdsCell cell;
            // Taken before shownText() moves the reader on, as the attributes belong to the
            // current start tag.
            cell.attributes = xml.attributes();
            cell.column = column;
            cell.columns =
                std::min(repeats(cell.attributes, "number-columns-repeated"), kMaxColumns - column);
            // A cell covered by a merged one still occupies its column, so it must be counted for
            // the cells after it to keep their places.
            if (is(xml, kTableNs, u"table-cell") || is(xml, kTableNs, u"covered-table-cell")) {
                cell.shown = shownText(xml);
                if (cell.columns > 0)
                    cells.append(cell);
            } else {
                xml.skipCurrentElement();
            }
            column += cell.columns;
        }
        if (rows > 0 && !take(row, rows, cells))
            return true;
        row += rows;
    }
    return !xml.hasError();
}

std::optional<SheetCellOverrides> odsTableCells(const QByteArray &content, qint64 maxCells, bool *found,
                                                bool *damaged, const OdsCellShown &shownOf) {
    SheetCellOverrides cells;
    // Tells a stop at the limit from a finished read, as readOdsRows returns true for both.
    bool tooMany = false;
    *damaged = !readOdsRows(content, found, [&](int row, int rows, const QList<OdsCell> &rowCells) {
        QList<QPair<int, SheetCell>> shown; // column -> cell, for each of the repeated rows
        for (const OdsCell &cell : rowCells)
            if (const std::optional<SheetCell> one = shownOf(cell.attributes, cell.shown))
                for (int c = cell.column; c < cell.column + cell.columns; ++c)
                    shown.append({c, *one});
        // Counted before anything is inserted, and in 64 bits because a full sheet's 16384 *
        // 1048576 cells exceed an int. With maxCells 100, three shown cells repeated over 40 rows
        // make 120 and stop the read; rows showing nothing add 0, however often they repeat.
        tooMany = qint64{shown.size()} * rows + cells.size() > maxCells;
        if (tooMany)
            return false;
        for (int r = row; r < row + rows; ++r)
            for (const auto &[c, one] : shown)
                cells.insert({r, c}, one);
        return true;
    });
    if (*damaged || tooMany)
        return std::nullopt;
    // Without a table this is an empty set of cells, not nothing; found tells that from a table
    // that shows none.
    return cells;
}

} // namespace orsa::sheetxml
