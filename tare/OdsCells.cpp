#include "OdsCells.h"

#include "GsfSupport.h"

#include <QXmlStreamReader>

#include <gsf/gsf-infile.h>

namespace orsa {

namespace {

constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
// More dropped cells than this (a tare table has 3 x 129 cells) are no tare table.
constexpr qint64 kMaxCells = qint64{1} << 20;
constexpr qint64 kMaxContentBytes = qint64{64} << 20;

const QString kTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

bool is(const QXmlStreamReader &xml, const QString &space, QStringView name) {
    return xml.namespaceUri() == space && xml.name() == name;
}

std::optional<QByteArray> readContent(const QString &path) {
    const gsf::GRef<GsfInfile> package = gsf::openZipPackage(path);
    if (!package)
        return std::nullopt;
    gsf::GRef<GsfInput> content(gsf_infile_child_by_name(package.get(), "content.xml"));
    if (!content)
        return std::nullopt;
    return gsf::readWholeInput(content.get(), kMaxContentBytes);
}

int repeats(const QXmlStreamAttributes &attributes, const char *name) {
    const int count = attributes.value(kTable, QLatin1String(name)).toInt();
    return count > 1 ? count : 1;
}

// The paragraphs of a cell (the reader at its start), as the sheet shows them.
QString shownText(QXmlStreamReader &xml) {
    QString text;
    while (xml.readNextStartElement()) {
        if (is(xml, kText, u"p")) {
            if (!text.isEmpty())
                text += u'\n';
            text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else {
            xml.skipCurrentElement();
        }
    }
    return text;
}

// The cell liborcus drops, from a cell's attributes and shown text.
std::optional<SheetCell> droppedCell(const QXmlStreamAttributes &attributes, const QString &shown) {
    if (attributes.hasAttribute(kTable, QLatin1String("formula")))
        return std::nullopt;
    const QStringView type = attributes.value(kOffice, QLatin1String("value-type"));
    if (type == u"boolean")
        return SheetCell{attributes.value(kOffice, QLatin1String("boolean-value")) == u"true"
                             ? QStringLiteral("TRUE")
                             : QStringLiteral("FALSE")};
    if (type == u"percentage" || type == u"currency") {
        bool number = false;
        const double value = attributes.value(kOffice, QLatin1String("value")).toDouble(&number);
        return number ? SheetCell{sheetNumberText(value)} : SheetCell{shown};
    }
    if (type == u"time")
        return SheetCell{shown};
    return std::nullopt;
}

std::optional<SheetCellOverrides> tableCells(const QByteArray &content) {
    SheetCellOverrides cells;
    QXmlStreamReader xml(content);
    bool inTable = false;
    int row = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && inTable && is(xml, kTable, u"table"))
            break; // only the first table
        if (!xml.isStartElement())
            continue;
        if (is(xml, kTable, u"table")) {
            inTable = true;
            continue;
        }
        if (!inTable || !is(xml, kTable, u"table-row"))
            continue;
        const int rowRepeats = repeats(xml.attributes(), "number-rows-repeated");
        int column = 0;
        QList<QPair<int, SheetCell>> dropped; // column -> cell, for each of the repeated rows
        while (xml.readNextStartElement()) {
            const QXmlStreamAttributes attributes = xml.attributes();
            const int columnRepeats = repeats(attributes, "number-columns-repeated");
            const bool cell = is(xml, kTable, u"table-cell");
            const QString shown = cell ? shownText(xml) : (xml.skipCurrentElement(), QString());
            if (cell)
                if (const std::optional<SheetCell> one = droppedCell(attributes, shown))
                    for (int c = column; c < std::min(column + columnRepeats, kMaxColumns); ++c)
                        dropped.append({c, *one});
            if (qint64{dropped.size()} * rowRepeats + cells.size() > kMaxCells)
                return std::nullopt;
            column = std::min(column + columnRepeats, kMaxColumns);
        }
        for (int r = row; r < std::min(row + rowRepeats, kMaxRows); ++r)
            for (const auto &[c, one] : dropped)
                cells.insert({r, c}, one);
        row = std::min(row + rowRepeats, kMaxRows);
    }
    if (xml.hasError())
        return std::nullopt;
    return cells;
}

} // namespace

std::optional<SheetCellOverrides> odsSheetOverrides(const QString &path) {
    const std::optional<QByteArray> content = readContent(path);
    if (!content)
        return std::nullopt;
    return tableCells(*content);
}

} // namespace orsa
