#pragma once

// The print preview of the tare table that the tare page opens from "Распечатать": 1200 x 800
// pixels, zoomed to the page width, with print, zoom and a PDF save button.

#include "tare/TareTable.h"

class QPrintPreviewDialog;
class QWidget;

namespace orsa {

// The preview, ready to show; it renders its own copy of the table. The caller owns it.
QPrintPreviewDialog *createTarePrintPreview(const TareTable &table, QWidget *parent);

// Shows the preview modally and deletes it afterwards.
void showTarePrintPreview(const TareTable &table, QWidget *parent);

} // namespace orsa
