#include "XlsxCells.h"

#include "GsfSupport.h"

#include <QFile>
#include <QXmlStreamReader>

#include <gsf/gsf-infile-zip.h>
#include <gsf/gsf-input-stdio.h>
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

// The part a relationship of `source` (the package itself, or a part in it) points to.
// gsf_open_pkg_open_rel() leaks and warns when a target runs through a part that is no folder, as
// in a damaged package, so the target is followed here, each step checked.
GsfInput *openTarget(GsfInfile *package, GsfInput *source, const GsfOpenPkgRel *rel) {
    if (!rel || gsf_open_pkg_rel_is_extern(rel))
        return nullptr;
    const QByteArray target(gsf_open_pkg_rel_get_target(rel));
    GsfInfile *folder =
        target.startsWith('/') || source == GSF_INPUT(package) ? package : gsf_input_container(source);
    std::list<gsf::GRef<GsfInput>> opened;
    const QList<QByteArray> names = target.split('/');
    for (qsizetype i = 0; i < names.size() && folder; ++i) {
        const QByteArray &name = names[i];
        const bool last = i == names.size() - 1;
        if (!last && (name.isEmpty() || name == ".")) {
            continue;
        } else if (!last && name == "..") {
            folder = folder == package ? nullptr : gsf_input_container(GSF_INPUT(folder));
            continue;
        }
        GsfInput *child = name.isEmpty() ? nullptr : gsf_infile_child_by_name(folder, name.constData());
        if (!child)
            return nullptr;
        opened.emplace_back(child);
        if (last)
            return GSF_INPUT(g_object_ref(child));
        folder = GSF_IS_INFILE(child) ? GSF_INFILE(child) : nullptr;
    }
    return nullptr;
}

std::optional<QByteArray> readPart(GsfInput *part) {
    const gsf_off_t size = gsf_input_size(part);
    if (size < 0 || size > (qint64{64} << 20))
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (size > 0 &&
        !gsf_input_read(part, static_cast<size_t>(size), reinterpret_cast<guint8 *>(bytes.data())))
        return std::nullopt;
    return bytes;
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
    gsf::init();
    gsf::GRef<GsfInput> file(gsf_input_stdio_new(QFile::encodeName(path).constData(), nullptr));
    if (!file)
        return std::nullopt;
    gsf::GRef<GsfInfile> package(gsf_infile_zip_new(file.get(), nullptr));
    if (!package)
        return std::nullopt;
    for (const char *type : kOfficeDocument) {
        GsfInput *root = GSF_INPUT(package.get());
        gsf::GRef<GsfInput> workbook(
            openTarget(package.get(), root, gsf_open_pkg_lookup_rel_by_type(root, type)));
        if (!workbook)
            continue;
        const std::optional<QByteArray> workbookXml = readPart(workbook.get());
        if (!workbookXml)
            return std::nullopt;
        const QByteArray id = firstSheetId(*workbookXml).toUtf8();
        if (id.isEmpty())
            return std::nullopt;
        gsf::GRef<GsfInput> sheet(openTarget(package.get(), workbook.get(),
                                             gsf_open_pkg_lookup_rel_by_id(workbook.get(), id.constData())));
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
