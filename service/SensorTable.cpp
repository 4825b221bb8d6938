/*
 * Moves the tare table between the sensor object's Table array and a list of rows, one block at a
 * time. Reading needs TableRows from the calibration state first; writing fills the array, sends
 * its blocks and then commits. Both stop at the first failed block and report progress only after
 * a successful one.
 */
#include "SensorTable.h"

#include "catalog/uresstr.h"
#include "protocol/TDUT.h"
#include "tare/TareTransfer.h"

#include <QCoreApplication>

namespace orsa {

namespace {

// No row list is handed on: it would look like a good table.
SensorOutcome reportDamaged(TDUT &sensor) {
    // Without a host there is no message, but the result is still Damaged.
    if (sensor.host())
        sensor.host()->StatMsg(
            StatError, msg(msg_dutcmd_data_err) + QStringLiteral(": ") +
                           QCoreApplication::translate(
                               "SensorTable", "датчик сообщает о таблице из %1 строк, а их не больше 128")
                               .arg(sensor.TableRows));
    return SensorOutcome::Damaged;
}

} // namespace

SensorOutcome ReadSensorTable(TDUT &sensor, QList<TableRow> &rows, const BlockProgress &progress) {
    // Cleared before the first request, so a failure does not leave the caller's old rows looking
    // like the sensor's.
    rows.clear();
    if (!sensor.ReadCalibState())
        return SensorOutcome::Failed;
    return ReadSensorTableRows(sensor, rows, progress);
}

SensorOutcome ReadSensorTableRows(TDUT &sensor, QList<TableRow> &rows, const BlockProgress &progress) {
    rows.clear();
    const TableReadPlan plan = planTableRead(sensor.TableRows);
    const int blocks = tareBlockCount(plan.rowCount);
    for (int block = 0; block < blocks; ++block) {
        const int first = tareBlockStart(block);
        if (!sensor.ReadTableRows(uint8_t(first)))
            return SensorOutcome::Failed;
        // The last block may reach past the table's end, so the row count stops the loop too. Rows
        // whose volume marks them as empty are skipped, and the list can come out shorter than
        // rowCount.
        for (int k = first; k < first + kRowsPerBlock && k < plan.rowCount; ++k)
            if (sensor.Table[std::size_t(k)].Volume < kEmptyRowVolume)
                rows.append(sensor.Table[std::size_t(k)]);
        if (progress)
            progress(block + 1, blocks);
    }
    if (plan.damaged) {
        rows.clear();
        return reportDamaged(sensor);
    }
    return SensorOutcome::Done;
}

SensorOutcome WriteSensorTable(TDUT &sensor, const QList<TableRow> &rows, const BlockProgress &progress) {
    // Rows left over in the last block are sent as unused, not as remains of an earlier table.
    sensor.Table.fill(TableRow{kUnusedRowWord, kUnusedRowWord});
    std::copy(rows.cbegin(), rows.cbegin() + std::min<qsizetype>(rows.size(), kTableRows),
              sensor.Table.begin());
    const int blocks = tareBlockCount(int(rows.size()));
    for (int block = 0; block < blocks; ++block) {
        if (!sensor.WriteTableRows(uint8_t(tareBlockStart(block))))
            return SensorOutcome::Failed;
        if (progress)
            progress(block + 1, blocks);
    }
    return sensor.CommitTable(uint8_t(rows.size())) ? SensorOutcome::Done : SensorOutcome::Failed;
}

} // namespace orsa
