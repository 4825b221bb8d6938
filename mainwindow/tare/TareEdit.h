#pragma once

// Editing operations of the tare page that change the table itself: appending a measured row and
// the texts its row commands show. Checks that need the sensor (connection, stable level) stay with
// the page; what is decided here depends on the table alone.

#include "TareCell.h"
#include "TareTable.h"
#include "ui/uresstr.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace orsa {

enum class AddRowStatus {
    Added,          // a row was appended
    TableFull,      // the table already holds kTareMaxRows rows
    BadLastVolume,  // the last row's volume is empty, no number or above 65535; that cell is marked
    VolumeTooLarge, // the new volume would be above 65535; the last row's volume is marked
};

struct AddRowResult {
    AddRowStatus status = AddRowStatus::Added;
    CellMark mark;     // set unless Added or TableFull: the last row, column 1
    int newVolume = 0; // for VolumeTooLarge: the volume the row would have had
};

// Appends a row whose volume is the last row's volume plus step, and whose value is sensorValue, or
// empty when neither N nor F is chosen. The table is unchanged unless Added.
AddRowResult addMeasuredRow(TareTable &table, int step, std::optional<uint16_t> sensorValue);

// The status-line text of an add-row outcome (kind 0 for Added, 1 otherwise): "Ошибочное значение"
// for a bad last volume, and with the row and the volume for one that would pass 65535.
QString addRowMessage(const AddRowResult &result);

// The question asked before deleting a grid row: "Удалить строку 3?".
QString deleteRowQuestion(int gridRow);

} // namespace orsa
