/*
 * Lays out the tare table as a printed report and paints it on a paged device or into a PDF file.
 * paintTareReport begins the painter, maps it to points and calls drawTareReport; a caller with
 * its own painter must do the first two steps itself. drawTareReport asks the layout for the place
 * of each row and changes page when that place does. The drawing helpers share the painter's pen,
 * set once at the start, while each sets the font it needs.
 */
#include "TareReport.h"

#include "TareCurvePaint.h"
#include "catalog/uresstr.h"
#include "print/PrintedPage.h"
#include "tare/TareCurve.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace orsa {

namespace {

constexpr int kTitleFontSize = 14;
constexpr int kTableFontSize = 10;
constexpr double kFrameWidth = 0.75;

QFont reportFont(int points, bool bold) {
    QFont font(QStringLiteral("Arial"));
    // The painter works in points, so a pixel here is a point on paper.
    font.setPixelSize(points);
    font.setBold(bold);
    return font;
}

ReportGeometry geometryFor(const QPagedPaintDevice &device) {
    // The full sheet rather than the printable area: positions are counted from the paper's
    // corner, in points.
    const QRectF page = device.pageLayout().fullRect(QPageLayout::Point);
    ReportGeometry geometry;
    geometry.pageWidth = page.width();
    geometry.pageHeight = page.height();
    return geometry;
}

void drawBox(QPainter &painter, const QRectF &box, const QString &text, bool filled) {
    // The fill goes first, otherwise it would cover the frame and the text.
    if (filled)
        painter.fillRect(box, QColor(kTareReportHeaderGrey, kTareReportHeaderGrey, kTareReportHeaderGrey));
    painter.drawRect(box);
    painter.drawText(box, Qt::AlignCenter, text);
}

void drawHeader(QPainter &painter, const ReportGeometry &g, bool firstPage, int column) {
    const QString texts[3] = {QString(), msg(msg_tar_value), msg(msg_tar_sensor)};
    for (int box = 0; box < 3; ++box) {
        // The first box carries no text; only the two titled boxes are set in bold.
        painter.setFont(reportFont(kTableFontSize, box > 0));
        drawBox(painter, reportBoxRect(g, firstPage, column, true, 0, box), texts[box], true);
    }
}

void drawRow(QPainter &painter, const ReportGeometry &g, const ReportSlot &slot, int gridRow,
             const TareTable &table) {
    const QString texts[3] = {QString::number(gridRow), table.text(gridRow, TareColVolume),
                              table.text(gridRow, TareColValue)};
    painter.setFont(reportFont(kTableFontSize, false));
    // Boxes on page 0 are asked for separately, as in drawHeader, because that page alone also
    // carries the report's title; both calls must agree, or rows and header would not line up.
    for (int box = 0; box < 3; ++box)
        drawBox(painter, reportBoxRect(g, slot.page == 0, slot.column, false, slot.slot, box), texts[box],
                false);
}

void drawTitle(QPainter &painter, const ReportGeometry &g, const QString &title) {
    painter.setFont(reportFont(kTitleFontSize, false));
    painter.drawText(reportTitleRect(g), Qt::AlignCenter, title);
}

// The curve of the table on a page of its own after the rows, as wide as the rows' two columns.
void drawCurvePage(QPainter &painter, const ReportGeometry &g, const TareTable &table) {
    drawTitle(painter, g, QCoreApplication::translate("TareReport", "Тарировочная кривая"));
    const QRectF title = reportTitleRect(g);
    // Three quarters as high as wide: a content width of 480 gives a height of 360, from which
    // paintTareCurve derives its text size.
    const QRectF area(g.marginLeft, title.bottom() + g.rowHeight, g.contentWidth(), g.contentWidth() * 0.75);
    // paintTareCurve changes only the pixel size of the current font, so the family and weight set
    // here carry over to the curve's labels.
    painter.setFont(reportFont(kTableFontSize, false));
    paintTareCurve(painter, area, table);
}

} // namespace

void drawTareReport(QPainter &painter, QPagedPaintDevice &device, const TareTable &table) {
    painter.setPen(QPen(Qt::black, kFrameWidth));
    const ReportGeometry geometry = geometryFor(device);
    const ReportLayout layout = reportLayout(geometry);

    drawTitle(painter, geometry, msg(msg_mfsc_tar_table));
    // Starting at 0 leaves the first rows on the device's current page, without a page break
    // before them. This counts the report's own pages, not those of a larger document.
    int page = 0;
    for (int index = 0; index < table.rowCount(); ++index) {
        const ReportSlot slot = reportSlot(index, layout);
        if (slot.page != page) {
            device.newPage();
            page = slot.page;
        }
        // The first slot of a column brings its header along, so a column that gets no rows gets
        // no header either.
        if (slot.slot == 0)
            drawHeader(painter, geometry, page == 0, slot.column);
        drawRow(painter, geometry, slot, index + 1, table);
    }
    // Checked before newPage, so that a table without a complete row does not end in a page
    // bearing only axes and a note.
    if (!tareCurve(table).isEmpty()) {
        device.newPage();
        drawCurvePage(painter, geometry, table);
    }
}

bool paintTareReport(QPagedPaintDevice *device, const TareTable &table) {
    QPainter painter;
    if (!painter.begin(device))
        return false;
    // Must come before any drawing, as the geometry is in points and not in device pixels.
    mapReportPoints(painter, *device);
    drawTareReport(painter, *device, table);
    // Ended explicitly, because the destructor would end the painter too but could not report a
    // failure.
    return painter.end();
}

Outcome saveTareReportPdf(const QString &path, const TareTable &table) {
    // The lambda refers to the caller's table, so it may run only while this call lasts.
    return saveReportPdf(path, msg(msg_mfsc_tar_table),
                         [&table](QPagedPaintDevice *device) { return paintTareReport(device, table); });
}

} // namespace orsa
