/*
 * Divides a printed table into pages and columns and gives the rectangles to draw in. Row
 * capacities come first, from reportLayout; reportSlot then turns a row index into page, column
 * and line, and reportBoxRect turns those into points on the page.
 */
#include "ReportLayout.h"

#include <algorithm>
#include <cmath>

namespace orsa {

namespace {

// A partial row is dropped, but one row is granted even when none fits.
int rowsThatFit(double height, double rowHeight) {
    return std::max(1, static_cast<int>(std::floor(height / rowHeight)));
}

double columnTop(const ReportGeometry &g, bool firstPage) {
    return g.marginTop + (firstPage ? g.titleHeight : 0.0);
}

} // namespace

ReportLayout reportLayout(const ReportGeometry &g) {
    ReportLayout layout;
    layout.columns = std::max(1, g.columns);
    const double dataHeight = g.contentHeight() - g.headerHeight;
    // With the default geometry 745 points remain below the header: 681 after the title give 28
    // rows, and 745 give 31 on later pages.
    layout.firstPageRows = rowsThatFit(dataHeight - g.titleHeight, g.rowHeight);
    layout.rowsPerColumn = rowsThatFit(dataHeight, g.rowHeight);
    return layout;
}

ReportSlot reportSlot(int index, const ReportLayout &layout) {
    // Clamped here too, because a default-constructed layout has zero rows, which would divide by
    // zero below.
    const int columns = std::max(1, layout.columns);
    const int firstPageRows = std::max(1, layout.firstPageRows);
    const int rowsPerColumn = std::max(1, layout.rowsPerColumn);
    const int firstPageCapacity = firstPageRows * columns;
    if (index < firstPageCapacity)
        return {0, index / firstPageRows, index % firstPageRows};
    // With 28 and 31 rows in two columns, page 0 takes 56 rows; index 100 leaves 44, so page 1,
    // column 1, slot 13.
    const int rest = index - firstPageCapacity;
    const int pageCapacity = rowsPerColumn * columns;
    const int inPage = rest % pageCapacity;
    return {1 + rest / pageCapacity, inPage / rowsPerColumn, inPage % rowsPerColumn};
}

int reportPageCount(int rows, const ReportLayout &layout) {
    if (rows <= 0)
        return 1;
    return reportSlot(rows - 1, layout).page + 1;
}

QRectF reportTitleRect(const ReportGeometry &g) {
    return QRectF(g.marginLeft, g.marginTop, g.contentWidth(), g.titleHeight);
}

QRectF reportBoxRect(const ReportGeometry &g, bool firstPage, int column, bool header, int slot, int box) {
    const double weightSum = g.boxWeights[0] + g.boxWeights[1] + g.boxWeights[2];
    const double scale = g.columnWidth() / weightSum;
    double left = g.marginLeft + column * (g.columnWidth() + g.columnGap);
    for (int i = 0; i < box; ++i)
        left += g.boxWeights[i] * scale;
    const double top = columnTop(g, firstPage) + (header ? 0.0 : g.headerHeight + slot * g.rowHeight);
    const double height = header ? g.boxHeight : g.rowHeight;
    return QRectF(left, top, g.boxWeights[box] * scale, height);
}

} // namespace orsa
