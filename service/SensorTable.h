#pragma once

// The sensor's tare table as a list of rows, read and written block by block as the tare page
// transfers it: for a profile, a passport and orsa-cli, which need the rows and not the grid.

#include "codec/Codecs.h"
#include "protocol/SensorOutcome.h"

#include <QList>

#include <functional>

namespace orsa {

class TDUT;

// done and total blocks after each block.
using BlockProgress = std::function<void(int done, int total)>;

// The rows the sensor holds (TableRows of its calibration state, read first): Done, Failed at the
// first failed block, or Damaged when the sensor reports more rows than a table holds or returns a
// row it counts as empty (its volume 60000 or more). The rows are those the tare page shows.
SensorOutcome ReadSensorTable(TDUT &sensor, QList<TableRow> &rows, const BlockProgress &progress = {});

// The same for a caller that has read the calibration state itself (to learn first whether there
// is a table at all): the blocks of the sensor object's TableRows.
SensorOutcome ReadSensorTableRows(TDUT &sensor, QList<TableRow> &rows, const BlockProgress &progress = {});

// Sends the rows (1..128, checked before) and commits them under the settings password: Done, or
// Failed at the first refusal. Rows take effect only with the commit.
SensorOutcome WriteSensorTable(TDUT &sensor, const QList<TableRow> &rows, const BlockProgress &progress = {});

} // namespace orsa
