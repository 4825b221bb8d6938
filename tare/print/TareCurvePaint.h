#pragma once

// The tare curve drawn with a painter into a rectangle: for paper (the printed table, a sensor's
// passport) and any other device. Qt Gui only, so a command-line program can print it too.

#include "tare/TareTable.h"

#include <QRectF>
#include <QRgb>

#include <optional>

class QPainter;

namespace orsa {

// Points and grid cells that break the rising order, and the live level's marker.
constexpr QRgb kTareBreakRgb = 0xE67300;
constexpr QRgb kTareCurveRgb = 0x1F5FBF;
constexpr QRgb kTareLiveRgb = 0x00A000;

// Draws axes with round marks and their titles (the grid's column titles), the rows as points joined
// by a line, breaks of the rising order in kTareBreakRgb, and, given a sensor value, its place on the
// curve. Text sizes follow the rectangle's height; the painter's state is kept. A table without a
// single complete row draws the axes and a note saying so.
void paintTareCurve(QPainter &painter, const QRectF &rect, const TareTable &table,
                    std::optional<double> liveValue = std::nullopt);

} // namespace orsa
