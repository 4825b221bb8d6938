#include "PassportReport.h"

#include "catalog/uresstr.h"
#include "print/PrintedPage.h"
#include "tare/ReportLayout.h"
#include "tare/TareTransfer.h"
#include "tare/print/TareReport.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

namespace orsa {

namespace {

constexpr double kTitleHeight = 40;
constexpr double kSubtitleHeight = 24;
constexpr double kSectionGap = 10;
constexpr double kSectionTitleHeight = 20;
constexpr double kRowHeight = 16;
constexpr double kLabelWidth = 190;

QFont passportFont(int points, bool bold = false, bool fixed = false) {
    QFont font(fixed ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("Arial"));
    // The painter works in points, so a pixel here is a point on paper.
    font.setPixelSize(points);
    font.setBold(bold);
    return font;
}

// The printed area of a page in points, with the tare report's margins.
QRectF contentRect(const QPagedPaintDevice &device) {
    const QRectF page = device.pageLayout().fullRect(QPageLayout::Point);
    const ReportGeometry g;
    return QRectF(g.marginLeft, g.marginTop, page.width() - g.marginLeft - g.marginRight,
                  page.height() - g.marginTop - g.marginBottom);
}

// Draws text in box, cut with an ellipsis when it does not fit.
void drawFitted(QPainter &painter, const QRectF &box, const QString &text, Qt::Alignment alignment) {
    const QString fitted = QFontMetricsF(painter.font()).elidedText(text, Qt::ElideRight, box.width());
    painter.drawText(box, alignment | Qt::AlignVCenter, fitted);
}

// Draws a section from top; returns the top of what follows.
double drawSection(QPainter &painter, const QRectF &area, double top, const PassportSection &section) {
    top += kSectionGap;
    painter.setFont(passportFont(12, true));
    drawFitted(painter, QRectF(area.left(), top, area.width(), kSectionTitleHeight), section.title,
               Qt::AlignLeft);
    painter.drawLine(QPointF(area.left(), top + kSectionTitleHeight),
                     QPointF(area.right(), top + kSectionTitleHeight));
    top += kSectionTitleHeight + 2;
    for (const auto &[label, value] : section.rows) {
        if (label.isEmpty()) {
            // A line of its own across the page (a change-log line keeps its columns).
            painter.setFont(passportFont(8, false, true));
            drawFitted(painter, QRectF(area.left(), top, area.width(), kRowHeight), value, Qt::AlignLeft);
        } else {
            painter.setFont(passportFont(10));
            drawFitted(painter, QRectF(area.left(), top, kLabelWidth, kRowHeight), label, Qt::AlignLeft);
            painter.setFont(passportFont(10, true));
            drawFitted(painter,
                       QRectF(area.left() + kLabelWidth, top, area.width() - kLabelWidth, kRowHeight), value,
                       Qt::AlignLeft);
        }
        top += kRowHeight;
    }
    return top;
}

double drawTitle(QPainter &painter, const QRectF &area, const PassportData &data) {
    painter.setFont(passportFont(16, true));
    painter.drawText(QRectF(area.left(), area.top(), area.width(), kTitleHeight), Qt::AlignCenter,
                     msg(msg_pass_title));
    painter.setFont(passportFont(12));
    painter.drawText(QRectF(area.left(), area.top() + kTitleHeight, area.width(), kSubtitleHeight),
                     Qt::AlignCenter,
                     QStringLiteral("S/N %1").arg(data.serialNumber, 9, 10, QLatin1Char('0')));
    return area.top() + kTitleHeight + kSubtitleHeight;
}

void drawFirstPage(QPainter &painter, const QPagedPaintDevice &device, const PassportData &data) {
    const QRectF area = contentRect(device);
    double top = drawTitle(painter, area, data);
    for (const PassportSection &section : PassportSections(data))
        top = drawSection(painter, area, top, section);
    // The tare curve belongs here, in QRectF(area.left(), top + kSectionGap, area.width(),
    // area.bottom() - top - kSectionGap): the tare page's chart drawing, given the painter and that
    // rectangle, draws data.table's curve below the sections once it is available.
}

} // namespace

bool paintPassport(QPagedPaintDevice *device, const PassportData &data) {
    QPainter painter;
    if (!painter.begin(device))
        return false;
    mapReportPoints(painter, *device);
    painter.setPen(Qt::black);
    drawFirstPage(painter, *device, data);
    if (!data.table.isEmpty()) {
        device->newPage();
        drawTareReport(painter, *device, readRowsGrid(data.table));
    }
    return painter.end();
}

Outcome savePassportPdf(const QString &path, const PassportData &data) {
    return saveReportPdf(path, msg(msg_pass_title),
                         [&data](QPagedPaintDevice *device) { return paintPassport(device, data); });
}

} // namespace orsa
