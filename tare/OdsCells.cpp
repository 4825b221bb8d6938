/*
 * Gathers the .ods cells that liborcus leaves out. The package's content.xml is read whole into
 * memory, then sheetxml::odsTableCells goes through it with droppedCell, which gives a cell's text
 * or nothing for a cell to leave alone. A package or part that cannot be read ends the work before
 * any parsing.
 */
#include "OdsCells.h"

#include "GsfSupport.h"
#include "SheetXml.h"

#include <gsf/gsf-infile.h>

namespace orsa {

namespace {

// More dropped cells than this (a tare table has 3 x 129 cells) are no tare table.
constexpr qint64 kMaxCells = qint64{1} << 20;
constexpr qint64 kMaxContentBytes = qint64{64} << 20;

using sheetxml::kOfficeNs;
using sheetxml::kTableNs;

std::optional<QByteArray> readContent(const QString &path) {
    const gsf::GRef<GsfInfile> package = gsf::openZipPackage(path);
    if (!package)
        return std::nullopt;
    gsf::GRef<GsfInput> content(gsf_infile_child_by_name(package.get(), "content.xml"));
    if (!content)
        return std::nullopt;
    return gsf::readWholeInput(content.get(), kMaxContentBytes);
}

// The cell liborcus drops, from a cell's attributes and shown text.
std::optional<SheetCell> droppedCell(const QXmlStreamAttributes &attributes, const QString &shown) {
    if (attributes.hasAttribute(kTableNs, QLatin1String("formula")))
        return std::nullopt;
    const QStringView type = attributes.value(kOfficeNs, QLatin1String("value-type"));
    // Anything but the exact text true, a missing attribute included, gives FALSE.
    if (type == u"boolean")
        return SheetCell{attributes.value(kOfficeNs, QLatin1String("boolean-value")) == u"true"
                             ? QStringLiteral("TRUE")
                             : QStringLiteral("FALSE")};
    // The stored value goes before the shown text: a cell stored as 0.25 and shown as 25% gives
    // the text of 0.25. The shown text is used only when the value does not parse as a number.
    if (type == u"percentage" || type == u"currency") {
        bool number = false;
        const double value = attributes.value(kOfficeNs, QLatin1String("value")).toDouble(&number);
        return number ? SheetCell{sheetNumberText(value)} : SheetCell{shown};
    }
    if (type == u"time")
        return SheetCell{shown};
    // Other types, such as plain numbers, text and dates, are left to liborcus.
    return std::nullopt;
}

std::optional<SheetCellOverrides> tableCells(const QByteArray &content) {
    bool found = false;
    bool damaged = false;
    return sheetxml::odsTableCells(content, kMaxCells, &found, &damaged, droppedCell);
}

} // namespace

std::optional<SheetCellOverrides> odsSheetOverrides(const QString &path) {
    const std::optional<QByteArray> content = readContent(path);
    if (!content)
        return std::nullopt;
    return tableCells(*content);
}

} // namespace orsa
