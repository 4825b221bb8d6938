// The first table of an OpenDocument spreadsheet (PackageSheet.h), from the package's content.xml:
// each cell by its office:value-type, rows and cells repeated as the file says, as far as a sheet
// reaches.
#include "PackageSheet.h"
#include "SheetXml.h"

#include <QCoreApplication>
#include <QDate>

namespace orsa {

namespace {

// More cells than this (a tare table has 3 x 129) are no tare table.
constexpr qint64 kMaxCells = qint64{1} << 20;

using sheetxml::kOfficeNs;
using sheetxml::kTableNs;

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
    const QStringView type = attributes.value(kOfficeNs, QLatin1String("value-type"));
    if (attributes.hasAttribute(kTableNs, QLatin1String("formula"))) {
        // The result as the file stores it: an error (LibreOffice marks it in its own namespace, other
        // writers store the error's text), or no result at all.
        for (const QXmlStreamAttribute &attribute : attributes)
            if (attribute.name() == u"value-type" && attribute.value() == u"error")
                return SheetCell{shown, SheetCell::Error};
        if (type.isEmpty() || ((type == u"string" || type == u"float") && isErrorText(shown)))
            return SheetCell{shown, SheetCell::Error};
    }
    if (type == u"float" || type == u"percentage" || type == u"currency")
        return numberOr(attributes.value(kOfficeNs, QLatin1String("value")), shown);
    if (type == u"boolean")
        return SheetCell{attributes.value(kOfficeNs, QLatin1String("boolean-value")) == u"true"
                             ? QStringLiteral("TRUE")
                             : QStringLiteral("FALSE")};
    if (type == u"date") {
        const std::optional<double> serial =
            dateSerial(attributes.value(kOfficeNs, QLatin1String("date-value")));
        return serial ? SheetCell{sheetNumberText(*serial)} : SheetCell{shown};
    }
    if (type == u"string") {
        const QStringView stored = attributes.value(kOfficeNs, QLatin1String("string-value"));
        return SheetCell{attributes.hasAttribute(kOfficeNs, QLatin1String("string-value")) ? stored.toString()
                                                                                           : shown};
    }
    if (type.isEmpty())
        return std::nullopt;
    return SheetCell{shown}; // time, and types to come
}

// The cells of the first table in content.xml (found set when there is one); nothing when it holds
// more than a tare table's sheet could, or (damaged set) is no well-formed XML.
std::optional<SheetCellOverrides> tableCells(const QByteArray &content, bool *found, bool *damaged) {
    return sheetxml::odsTableCells(content, kMaxCells, found, damaged, shownCell);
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
