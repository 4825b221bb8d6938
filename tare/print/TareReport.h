#pragma once

#include "files/Outcome.h"

// The printed tare table: title, then the rows in two columns per A4 page, each column headed by
// "№ / Объём, л / Знач. ДУТ" on grey, every line framed; then the table's curve on a
// page of its own when at least one row holds a volume and a value.

#include "tare/ReportLayout.h"
#include "tare/TareTable.h"

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace orsa {

// Header background of the printed table.
constexpr int kTareReportHeaderGrey = 216;

// Paints the whole report onto the device, starting on its current page and adding pages as
// needed. The drawing is laid out on the device's page size; the printable area's offset is
// allowed for. False when the device cannot be painted on (for instance a PDF file that cannot be
// created).
bool paintTareReport(QPagedPaintDevice *device, const TareTable &table);

// The same report drawn with a painter already begun on the device and mapped by mapReportPoints,
// from the device's current page on: so that a larger document (the sensor passport) carries it.
void drawTareReport(QPainter &painter, QPagedPaintDevice &device, const TareTable &table);

// Writes the report as a PDF file, replacing an existing file only once the whole document is
// written; false (and an existing file left untouched) when it cannot be written.
Outcome saveTareReportPdf(const QString &path, const TareTable &table);

} // namespace orsa
