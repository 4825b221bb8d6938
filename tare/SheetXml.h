#pragma once

// The XML of a first worksheet, as both ways of reading .xlsx and .ods take it apart: liborcus'
// path, for the cells it drops (XlsxCells.h, OdsCells.h), and the program's own readers
// (PackageSheet.h). Each decides what a cell shows; here the cells are found, with their place.

#include "TareImport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

#include <functional>
#include <optional>

namespace orsa::sheetxml {

// The largest sheet either format allows; cells beyond are not given.
inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

// --- Office Open XML (.xlsx)

// The relationship id (r:id) of a workbook part's first <sheet>: empty when it lists none, nothing
// when the part is no well-formed XML.
std::optional<QString> firstSheetId(const QByteArray &workbook);

// The text of a string item (the reader at its <si> or <is>): its runs, without the phonetic guides
// and run properties.
QString richText(QXmlStreamReader &xml);

struct XlsxCell {
    QString type;                        // the t attribute: "s", "inlineStr", "str", "b", "e", "n" or none
    QString value;                       // the <v> element's text
    std::optional<QString> inlineString; // the <is> element's text
    bool formula = false;                // it has an <f> element
};

// Calls take(row, column, cell), from 0, for every <c> of a worksheet part within a sheet's bounds,
// until take returns false. False when the part is no well-formed XML.
bool readXlsxCells(const QByteArray &sheet, const std::function<bool(int, int, const XlsxCell &)> &take);

// --- OpenDocument (.ods)

extern const QString kTableNs;
extern const QString kOfficeNs;
extern const QString kTextNs;

struct OdsCell {
    QXmlStreamAttributes attributes;
    QString shown;   // its paragraphs as the sheet shows them, lines joined by '\n'
    int column = 0;  // the first column it stands in, from 0
    int columns = 1; // how many columns it stands in (repeated), within a sheet's bounds
};

// Calls take(row, rows, cells) for every row of the first table of an OpenDocument content.xml:
// the first row it stands for (from 0), how many (repeated, within a sheet's bounds) and its cells,
// until take returns false. found says whether there is a table at all. False when content.xml is
// no well-formed XML.
bool readOdsRows(const QByteArray &content, bool *found,
                 const std::function<bool(int, int, const QList<OdsCell> &)> &take);

// What an .ods cell shows, by its attributes and its shown text; nothing leaves it out.
using OdsCellShown = std::function<std::optional<SheetCell>(const QXmlStreamAttributes &, const QString &)>;

// The cells of the first table (readOdsRows), each repeated cell and row spelled out, as shownOf
// decides them. Nothing when they would be more than maxCells, or (damaged set) when content.xml is
// no well-formed XML; found as readOdsRows gives it.
std::optional<SheetCellOverrides> odsTableCells(const QByteArray &content, qint64 maxCells, bool *found,
                                                bool *damaged, const OdsCellShown &shownOf);

} // namespace orsa::sheetxml
