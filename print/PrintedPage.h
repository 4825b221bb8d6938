#pragma once

#include "files/Outcome.h"

// The page every printed document of the program uses (A4 portrait, the document keeping its own
// margins), drawing on it in points, and a document written as a PDF file whole.

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace orsa {

// Sets A4 portrait without margins (the document keeps its own); a printer may keep its minimum.
void preparePrintedPage(QPagedPaintDevice *device);

// Lets the painter draw in points of the whole page: the printable area's offset and the device's
// resolution are allowed for.
void mapReportPoints(QPainter &painter, const QPagedPaintDevice &device);

// Writes a document painted by paint as a PDF file, replacing an existing file only once the whole
// document is written; otherwise (an existing file left untouched) why not, the file's name first.
Outcome saveReportPdf(const QString &path, const QString &title,
                      const std::function<bool(QPagedPaintDevice *)> &paint);

} // namespace orsa
