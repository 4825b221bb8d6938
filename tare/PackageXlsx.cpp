// The first worksheet of an Office Open XML package (PackageSheet.h): the package's relationships
// name the workbook, the workbook's first <sheet> and its relationships the worksheet part, whose
// cells take their texts from the shared string table or hold them inline.
#include "PackageSheet.h"
#include "SheetXml.h"

#include <QCoreApplication>
#include <QUrl>
#include <QXmlStreamReader>

namespace orsa {

namespace {

// More cells than this (a tare table has 3 x 129) are no tare table.
constexpr qsizetype kMaxCells = qsizetype{1} << 20;

QString damagedText() {
    return QCoreApplication::translate("TareFile",
                                       "это не электронная таблица этого типа или она повреждена");
}

QString unreadableSheetText() {
    return QCoreApplication::translate("TareFile", "первый лист не удаётся прочитать");
}

struct Relationship {
    QString id;
    QString type;
    QByteArray part; // the resolved part name; empty for an external target or one outside the package
};

// The folder of a part ("xl/workbook.xml" -> "xl/"), empty at the root.
QByteArray folderOf(const QByteArray &part) {
    const qsizetype slash = part.lastIndexOf('/');
    return slash < 0 ? QByteArray() : part.left(slash + 1);
}

// The part a relationship's target names, from the folder of the part that holds the relationship:
// "." and ".." taken by name (RFC 3986); empty when it leaves the package.
QByteArray resolveTarget(const QByteArray &sourceFolder, const QString &target) {
    const QByteArray decoded = QUrl::fromPercentEncoding(target.toUtf8()).toUtf8();
    QList<QByteArray> path = decoded.startsWith('/') ? QList<QByteArray>{} : sourceFolder.split('/');
    path.removeAll(QByteArray());
    for (const QByteArray &name : decoded.split('/')) {
        if (name.isEmpty() || name == ".")
            continue;
        if (name != "..")
            path.append(name);
        else if (path.isEmpty())
            return {};
        else
            path.removeLast();
    }
    return path.join('/');
}

// The relationships of a part ("xl/workbook.xml": in "xl/_rels/workbook.xml.rels"; those of the
// package itself, part "", in "_rels/.rels"), in their order; none when the part has none.
QList<Relationship> relationshipsOf(const ZipPackage &package, const QByteArray &part) {
    const QByteArray folder = folderOf(part);
    const std::optional<QByteArray> xml =
        package.member(folder + "_rels/" + part.mid(folder.size()) + ".rels");
    QList<Relationship> relationships;
    if (!xml)
        return relationships;
    QXmlStreamReader reader(*xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        Relationship relationship{attributes.value(QLatin1String("Id")).toString(),
                                  attributes.value(QLatin1String("Type")).toString(),
                                  {}};
        if (attributes.value(QLatin1String("TargetMode")) != u"External")
            relationship.part = resolveTarget(folder, attributes.value(QLatin1String("Target")).toString());
        relationships.append(relationship);
    }
    return relationships;
}

// The part of the first relationship of a type, known by the type's last segment (transitional and
// strict Office Open XML spell the rest differently); empty when there is none.
QByteArray partOfType(const QList<Relationship> &relationships, QLatin1StringView type) {
    for (const Relationship &relationship : relationships)
        if (relationship.type.endsWith(QLatin1Char('/') + type) && !relationship.part.isEmpty())
            return relationship.part;
    return {};
}

QByteArray partOfId(const QList<Relationship> &relationships, const QString &id) {
    for (const Relationship &relationship : relationships)
        if (relationship.id == id)
            return relationship.part;
    return {};
}

std::optional<QStringList> sharedStrings(const ZipPackage &package, const QByteArray &part) {
    if (part.isEmpty())
        return QStringList();
    const std::optional<QByteArray> bytes = package.member(part);
    if (!bytes)
        return std::nullopt;
    QStringList strings;
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"si")
            strings.append(sheetxml::richText(xml));
    }
    if (xml.hasError())
        return std::nullopt;
    return strings;
}

// The cell as the sheet shows it; nothing for a cell that holds nothing.
std::optional<SheetCell> shownCell(const sheetxml::XlsxCell &cell, const QStringList &strings) {
    if (cell.type == u"inlineStr")
        return SheetCell{cell.inlineString.value_or(QString())};
    if (cell.value.isEmpty() && !(cell.type == u"str" && !cell.formula))
        return cell.formula ? std::optional<SheetCell>(SheetCell{QString(), SheetCell::Error}) : std::nullopt;
    if (cell.type == u"s") {
        bool number = false;
        const int index = cell.value.trimmed().toInt(&number);
        if (!number || index < 0 || index >= strings.size())
            return SheetCell{QString(), SheetCell::Unreadable};
        return SheetCell{strings[index]};
    }
    if (cell.type == u"str" || cell.type == u"d")
        return SheetCell{cell.value};
    if (cell.type == u"e")
        return SheetCell{cell.value, SheetCell::Error};
    if (cell.type == u"b")
        return SheetCell{cell.value.trimmed() == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE")};
    bool number = false;
    const double value = cell.value.trimmed().toDouble(&number);
    return number ? SheetCell{sheetNumberText(value)} : SheetCell{QString(), SheetCell::Unreadable};
}

// The cells of a worksheet part; nothing when it holds more than a tare table's sheet could, or
// (damaged set) is no well-formed XML.
std::optional<SheetCellOverrides> sheetCells(const QByteArray &sheet, const QStringList &strings,
                                             bool *damaged) {
    SheetCellOverrides cells;
    bool tooMany = false;
    *damaged = !sheetxml::readXlsxCells(sheet, [&](int row, int column, const sheetxml::XlsxCell &cell) {
        if (const std::optional<SheetCell> shown = shownCell(cell, strings))
            cells.insert({row, column}, *shown);
        tooMany = cells.size() > kMaxCells;
        return !tooMany;
    });
    if (*damaged || tooMany)
        return std::nullopt;
    return cells;
}

} // namespace

Loaded<SheetCellOverrides> xlsxFirstSheetCells(const ZipPackage &package) {
    using Result = Loaded<SheetCellOverrides>;
    const QByteArray workbookPart =
        partOfType(relationshipsOf(package, {}), QLatin1StringView("officeDocument"));
    const std::optional<QByteArray> workbook =
        workbookPart.isEmpty() ? std::nullopt : package.member(workbookPart);
    if (!workbook)
        return Result::failure(damagedText());
    const std::optional<QString> id = sheetxml::firstSheetId(*workbook);
    if (!id)
        return Result::failure(damagedText());
    if (id->isEmpty())
        return Result::failure(QCoreApplication::translate("TareFile", "в книге нет ни одного листа"));
    const QList<Relationship> relationships = relationshipsOf(package, workbookPart);
    const std::optional<QStringList> strings =
        sharedStrings(package, partOfType(relationships, QLatin1StringView("sharedStrings")));
    const QByteArray sheetPart = partOfId(relationships, *id);
    const std::optional<QByteArray> sheet = sheetPart.isEmpty() ? std::nullopt : package.member(sheetPart);
    if (!strings || !sheet)
        return Result::failure(unreadableSheetText());
    bool damaged = false;
    std::optional<SheetCellOverrides> cells = sheetCells(*sheet, *strings, &damaged);
    if (!cells)
        return Result::failure(damaged ? damagedText() : unreadableSheetText());
    return Result::success(*std::move(cells));
}

} // namespace orsa
