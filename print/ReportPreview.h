#pragma once

#include "files/Outcome.h"

// The print preview of the program's printed documents (the tare table, the sensor passport):
// 1200 x 800 pixels, zoomed to the page width, with print, zoom and a PDF save button.

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPrintPreviewDialog;
class QWidget;

namespace orsa {

struct PrintedDocument {
    QString title;
    // Paints the whole document onto a device prepared for it; false when it cannot.
    std::function<bool(QPagedPaintDevice *)> paint;
    // Writes the document as a PDF file at path; why not when the file could not be written.
    std::function<Outcome(const QString &path)> savePdf;
    // The file name the PDF save dialog proposes.
    QString pdfName;
};

// The preview, ready to show. The caller owns it.
QPrintPreviewDialog *createReportPreview(const PrintedDocument &document, QWidget *parent);

// Shows the preview modally and deletes it afterwards.
void showReportPreview(const PrintedDocument &document, QWidget *parent);

} // namespace orsa
