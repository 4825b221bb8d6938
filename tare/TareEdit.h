#pragma once

// Editing operations of the tare page that change the table itself: adding a measured row while the
// tank fills or drains, and the texts its row commands show. Checks that need the sensor (connection, stable
// level) stay with the page; what is decided here depends on the table alone.

#include "TareCell.h"
#include "TareTable.h"
#include "catalog/uresstr.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace orsa {

enum class AddRowStatus {
    Added,           // a row was appended
    TableFull,       // the table already holds kTareMaxRows rows
    BadLastVolume,   // the volume the new row follows (the last row's, the first's when draining) is
                     // empty, no number or above 59999; that cell is marked
    VolumeTooLarge,  // the new volume would be above 59999; the last row's volume is marked
    VolumeBelowZero, // draining: the new volume would be below 0; the first row's volume is marked
};

struct AddRowResult {
    AddRowStatus status = AddRowStatus::Added;
    CellMark mark;     // set unless Added or TableFull: the volume the new row follows
    int newVolume = 0; // for VolumeTooLarge and VolumeBelowZero: the volume the row would have had
};

// Appends a row whose volume is the last row's volume plus step, and whose value is sensorValue, or
// empty when neither N nor F is chosen. The table is unchanged unless Added.
AddRowResult addMeasuredRow(TareTable &table, int step, std::optional<uint16_t> sensorValue);

// Draining a full tank gives the same table as filling it: rows rising from the top of the grid
// down to the full volume in its last row. The first row of a drain holds the full volume; each
// further row goes in at the top with the volume of the row below it less the step.

// Whether the table is a drain from fullVolume under way: its last row holds that volume.
bool isDrainUnderway(const TareTable &table, int fullVolume);
// Whether replacing the table (starting a drain, a calculated table) would lose rows the user may
// want: anything but the page's initial table or a cleared one.
bool holdsEnteredRows(const TareTable &table);
// Adds the next row of a drain: when none is under way the table becomes the single row of the
// full volume, otherwise a row is inserted at the top. The table is unchanged unless Added.
AddRowResult addDrainedRow(TareTable &table, int fullVolume, int step, std::optional<uint16_t> sensorValue);

// The status-line text of an add-row outcome (kind 0 for Added, 1 otherwise): "Ошибочное значение"
// for a bad last volume, and with the row and the volume for one that would pass 59999.
QString addRowMessage(const AddRowResult &result);

// The question asked before deleting a grid row: "Удалить строку 3?".
QString deleteRowQuestion(int gridRow);

} // namespace orsa
