#pragma once

// The sensor's tare table as a list of rows, read and written block by block as the tare page
// transfers it: for a profile, a passport and orsa-cli, which need the rows and not the grid.

#include "codec/Codecs.h"

#include <QList>

#include <functional>

namespace orsa {

class TDUT;

// done and total blocks after each block.
using BlockProgress = std::function<void(int done, int total)>;

// The rows the sensor holds (TableRows of its calibration state, read first). False at the first
// failed block, or when the sensor reports more rows than a table holds (reported as a data error).
bool ReadSensorTable(TDUT &sensor, QList<TableRow> &rows, const BlockProgress &progress = {});

// Sends the rows (1..128, checked before) and commits them under the settings password; false at the
// first refusal.
bool WriteSensorTable(TDUT &sensor, const QList<TableRow> &rows, const BlockProgress &progress = {});

} // namespace orsa
