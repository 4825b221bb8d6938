#pragma once

// Where the printed tare table puts each row: A4 portrait pages with two columns, filled column by
// column; the title only on the first page, the column header at the top of every column. All
// lengths are in points (1/72 inch) from the page's top left corner.

#include <QRectF>

namespace orsa {

struct ReportGeometry {
    double pageWidth = 595;
    double pageHeight = 842;
    double marginLeft = 108; // room for binding
    double marginTop = 36;
    double marginRight = 36;
    double marginBottom = 36;
    double columnGap = 18;
    double titleHeight = 64;
    double headerHeight = 25;
    double boxHeight = 24; // header boxes; the band leaves a point below them
    double rowHeight = 24;
    // Relative widths of the three boxes of a line: line number, volume, value.
    double boxWeights[3] = {51, 110, 96};
    int columns = 2;

    double contentWidth() const { return pageWidth - marginLeft - marginRight; }
    double contentHeight() const { return pageHeight - marginTop - marginBottom; }
    double columnWidth() const { return (contentWidth() - columnGap * (columns - 1)) / columns; }
};

struct ReportLayout {
    int firstPageRows = 0; // rows per column on the first page, below the title
    int rowsPerColumn = 0; // rows per column on the following pages
    int columns = 2;
};

struct ReportSlot {
    int page = 0;   // from 0
    int column = 0; // from 0
    int slot = 0;   // line within the column, from 0

    friend bool operator==(const ReportSlot &, const ReportSlot &) = default;
};

ReportLayout reportLayout(const ReportGeometry &geometry);

// The place of table row index (from 0). Every column holds at least one row.
ReportSlot reportSlot(int index, const ReportLayout &layout);
// Pages needed for rows table rows (one page for an empty table: the title and header still print).
int reportPageCount(int rows, const ReportLayout &layout);

// The parts of a page, in points.
QRectF reportTitleRect(const ReportGeometry &geometry);
// Box of a line (box 0 number, 1 volume, 2 value) in a column of a page: the header line when
// header is set, else data line slot.
QRectF reportBoxRect(const ReportGeometry &geometry, bool firstPage, int column, bool header, int slot,
                     int box);

} // namespace orsa
