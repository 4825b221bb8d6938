#include "PrintedPage.h"

#include "files/WholeFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace orsa {

void preparePrintedPage(QPagedPaintDevice *device) {
    device->setPageSize(QPageSize(QPageSize::A4));
    device->setPageOrientation(QPageLayout::Portrait);
    device->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

void mapReportPoints(QPainter &painter, const QPagedPaintDevice &device) {
    const QRectF printable = device.pageLayout().paintRect(QPageLayout::Point);
    if (printable.width() <= 0 || printable.height() <= 0)
        return;
    painter.scale(device.width() / printable.width(), device.height() / printable.height());
    painter.translate(-printable.left(), -printable.top());
}

// The document is made in memory and then written whole, so that a full disk or a crash on the way
// leaves the file that was there as it was.
Outcome saveReportPdf(const QString &path, const QString &title,
                      const std::function<bool(QPagedPaintDevice *)> &paint) {
    QByteArray document;
    {
        QBuffer buffer(&document);
        buffer.open(QIODevice::WriteOnly);
        // The writer ends the document when painting ends and is gone before the bytes are used.
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("ORSA Configurator"));
        preparePrintedPage(&writer);
        if (!paint(&writer))
            return named(
                Outcome::failure(QCoreApplication::translate("PrintedPage", "документ не удалось построить")),
                QFileInfo(path).fileName());
    }
    return named(WriteFileWhole(path, document), QFileInfo(path).fileName());
}

} // namespace orsa
