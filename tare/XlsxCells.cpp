#include "XlsxCells.h"

#include "GsfSupport.h"
#include "SheetXml.h"

#include <gsf/gsf-input.h>
#include <gsf/gsf-open-pkg-utils.h>

#include <list>

namespace orsa {

namespace {

// Transitional and strict Office Open XML name the workbook's relationship differently.
constexpr const char *kOfficeDocument[] = {
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument",
    "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument"};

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

std::optional<SheetCell> droppedCell(const sheetxml::XlsxCell &cell) {
    if (cell.type == u"inlineStr")
        return SheetCell{cell.inlineString.value_or(QString())};
    if (cell.type == u"str" && (!cell.formula || !cell.value.isEmpty()))
        return SheetCell{cell.value};
    if (cell.type == u"e")
        return SheetCell{cell.value, SheetCell::Error};
    return std::nullopt;
}

std::optional<SheetCellOverrides> sheetCells(const QByteArray &sheet) {
    SheetCellOverrides cells;
    const bool wellFormed =
        sheetxml::readXlsxCells(sheet, [&](int row, int column, const sheetxml::XlsxCell &cell) {
            if (const std::optional<SheetCell> dropped = droppedCell(cell))
                cells.insert({row, column}, *dropped);
            return true;
        });
    if (!wellFormed)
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
        const QByteArray id = sheetxml::firstSheetId(*workbookXml).value_or(QString()).toUtf8();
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
