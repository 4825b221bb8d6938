#include "XlsxCells.h"

#include "GsfSupport.h"

#include <QXmlStreamReader>

#include <gsf/gsf-input.h>
#include <gsf/gsf-open-pkg-utils.h>

#include <list>

namespace orsa {

namespace {

// Transitional and strict Office Open XML name the workbook's relationship differently.
constexpr const char *kOfficeDocument[] = {
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument",
    "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument"};

// The largest sheet the format allows.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

// A part's place in the package: the names of its folders and its own, from the root.
using PartPath = QList<QByteArray>;

// The part a relationship's target names, from the folder of the part that holds the relationship:
// "." and ".." are taken by name (RFC 3986, as liborcus resolves them too).
std::optional<PartPath> resolveTarget(const PartPath &sourceFolder, const GsfOpenPkgRel *rel) {
    if (!rel || gsf_open_pkg_rel_is_extern(rel))
        return std::nullopt;
    const QByteArray target(gsf_open_pkg_rel_get_target(rel));
    PartPath path = target.startsWith('/') ? PartPath{} : sourceFolder;
    for (const QByteArray &name : target.split('/')) {
        if (name.isEmpty() || name == ".")
            continue;
        if (name != "..")
            path.append(name);
        else if (path.isEmpty())
            return std::nullopt;
        else
            path.removeLast();
    }
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

// gsf_open_pkg_open_rel() would follow the target itself, but it takes ".." as a step back from a
// folder it must first find, and fails an assertion and leaks when that folder is missing
// ("xl/none/../workbook.xml", which liborcus reads): the resolved path is opened here instead.
GsfInput *openPart(GsfInfile *package, const PartPath &path) {
    std::list<gsf::GRef<GsfInput>> opened;
    GsfInfile *folder = package;
    for (qsizetype i = 0; i < path.size(); ++i) {
        GsfInput *child = gsf_infile_child_by_name(folder, path[i].constData());
        if (!child)
            return nullptr;
        opened.emplace_back(child);
        if (i == path.size() - 1)
            return GSF_INPUT(g_object_ref(child));
        if (!GSF_IS_INFILE(child))
            return nullptr;
        folder = GSF_INFILE(child);
    }
    return nullptr;
}

// A part of at most 64 MiB, as the cells of one sheet need.
std::optional<QByteArray> readPart(GsfInput *part) {
    return gsf::readWholeInput(part, qint64{64} << 20);
}

// The relationship id of the workbook's first sheet.
QString firstSheetId(const QByteArray &workbook) {
    QXmlStreamReader xml(workbook);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"sheet")
            continue;
        for (const QXmlStreamAttribute &attribute : xml.attributes())
            if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty())
                return attribute.value().toString();
        return {};
    }
    return {};
}

// The column of an A1 reference ("AB12" -> 27), -1 when it has none.
int columnOf(QStringView reference) {
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i] >= u'A' && reference[i] <= u'Z' && column <= kMaxColumns; ++i)
        column = column * 26 + (reference[i].unicode() - u'A' + 1);
    return i == 0 ? -1 : column - 1;
}

// The text of an inline string (the reader at its <is>): its runs, without the phonetic guides and
// run properties.
QString inlineText(QXmlStreamReader &xml) {
    QString text;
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

struct CellRead {
    QString type;
    QString value;
    QString inlineString;
    bool formula = false;
};

std::optional<SheetCell> droppedCell(const CellRead &cell) {
    if (cell.type == u"inlineStr")
        return SheetCell{cell.inlineString};
    if (cell.type == u"str" && (!cell.formula || !cell.value.isEmpty()))
        return SheetCell{cell.value};
    if (cell.type == u"e")
        return SheetCell{cell.value, SheetCell::Error};
    return std::nullopt;
}

std::optional<SheetCellOverrides> sheetCells(const QByteArray &sheet) {
    SheetCellOverrides cells;
    QXmlStreamReader xml(sheet);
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
        CellRead cell;
        cell.type = xml.attributes().value(QLatin1String("t")).toString();
        while (xml.readNextStartElement()) {
            if (xml.name() == u"v")
                cell.value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (xml.name() == u"is")
                cell.inlineString = inlineText(xml);
            else {
                cell.formula = cell.formula || xml.name() == u"f";
                xml.skipCurrentElement();
            }
        }
        if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns)
            continue;
        if (const std::optional<SheetCell> dropped = droppedCell(cell))
            cells.insert({row, column}, *dropped);
    }
    if (xml.hasError())
        return std::nullopt;
    return cells;
}

} // namespace

std::optional<SheetCellOverrides> xlsxSheetOverrides(const QString &path) {
    const gsf::GRef<GsfInfile> package = gsf::openZipPackage(path);
    if (!package)
        return std::nullopt;
    GsfInput *root = GSF_INPUT(package.get());
    for (const char *type : kOfficeDocument) {
        const std::optional<PartPath> workbookPath =
            resolveTarget({}, gsf_open_pkg_lookup_rel_by_type(root, type));
        if (!workbookPath)
            continue;
        gsf::GRef<GsfInput> workbook(openPart(package.get(), *workbookPath));
        if (!workbook)
            return std::nullopt;
        const std::optional<QByteArray> workbookXml = readPart(workbook.get());
        if (!workbookXml)
            return std::nullopt;
        const QByteArray id = firstSheetId(*workbookXml).toUtf8();
        if (id.isEmpty())
            return std::nullopt;
        const std::optional<PartPath> sheetPath =
            resolveTarget(workbookPath->first(workbookPath->size() - 1),
                          gsf_open_pkg_lookup_rel_by_id(workbook.get(), id.constData()));
        if (!sheetPath)
            return std::nullopt;
        gsf::GRef<GsfInput> sheet(openPart(package.get(), *sheetPath));
        if (!sheet)
            return std::nullopt;
        const std::optional<QByteArray> sheetXml = readPart(sheet.get());
        if (!sheetXml)
            return std::nullopt;
        return sheetCells(*sheetXml);
    }
    return std::nullopt;
}

} // namespace orsa
