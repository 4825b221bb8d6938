#pragma once

// A tare table calculated from the tank's shape instead of measured while filling: the rows are
// spread evenly over the part of the tank the probe measures, each row's sensor value is the level N
// the calibration gives at that height (empty point at the probe's lower end, full point at its upper
// end) and its volume what the tank holds there.

#include "TankGeometry.h"
#include "TareTable.h"
#include "files/Outcome.h"

#include <QString>

namespace orsa {

// How the probe sits in the tank: its measuring length and the height of its lower end above the
// tank's bottom, in millimetres.
struct ProbeMounting {
    double lengthMm = 0;
    double offsetMm = 0;
};

struct GeometryTableRequest {
    TankGeometry tank;
    ProbeMounting probe;
    // Litres the shape does not describe that are held below the probe (a sump, pipes): added to
    // every row.
    double deadLitres = 0;
    int rows = 0;
};

constexpr int kGeometryMinRows = 2;

// The input a refusal names, so that a form can mark its field.
enum class GeometryField {
    None,
    Length,
    Width,
    Height,
    Diameter,
    ProbeLength,
    ProbeOffset,
    DeadVolume,
    Rows
};

// The table, or why it is refused (error) and which input is at fault.
struct GeometryTableResult : Outcome {
    GeometryField badField = GeometryField::None; // the input at fault, None for the sizes together
    TareTable table = TareTable::cleared();       // rows of whole litres and N, both rising strictly
    double fullLitres = 0;                        // the whole tank with the dead volume
};

// The table for the request. Refused with a message when a size the shape uses is not above 0, the
// probe does not start inside the tank, the dead volume is negative, the row count is outside
// 2..128, a row would hold more litres than a table row can (59999), or the volume the probe
// measures changes by less than a litre. Rows whose whole litres would
// not rise (a small tank, many rows) are left out, so the table may hold fewer rows than asked.
GeometryTableResult tareTableFromGeometry(const GeometryTableRequest &request);

// The report of a calculated table: its rows and the full tank's volume.
QString geometryTableSummary(const GeometryTableResult &result);

} // namespace orsa
