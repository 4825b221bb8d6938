#pragma once

// The options of "tare generate": the tank's shape and sizes, the probe's mounting and the row count,
// read into the request a calculated table is made from.

#include "tare/GeometryTable.h"

#include <QString>
#include <QStringList>

namespace orsa::cli {

// Rows of a calculated table when --rows is not given.
constexpr int kGeneratedRowsDefault = 20;

struct GenerateArgs {
    QString path;                 // the file to write
    GeometryTableRequest request; // sizes as given; tareTableFromGeometry checks their values
    QString error;                // set: the options are wrong, and why (for a usage message)
};

// Reads "FILE --shape S --length MM ... [--offset MM] [--dead L] [--rows N]" (the words after
// "generate"). Every option the shape needs must be given, no option it does not use may be, and
// every value must be a decimal number, with "," or "." (the row count a whole one).
GenerateArgs ParseGenerateArgs(QStringList args);

// The options' synopsis for the help text.
QString GenerateSynopsis();

} // namespace orsa::cli
