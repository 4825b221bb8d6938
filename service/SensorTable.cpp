/*
 * Moves a tare table between a row list and the sensor, with sensor.Table as the buffer that the
 * block transfers work on. A read fetches all blocks first, then judges the result and only then
 * fills the caller's list. A write loads the buffer, sends the blocks that cover the rows and
 * commits last.
 */
#include "SensorTable.h"

#include "catalog/uresstr.h"
#include "protocol/TDUT.h"
#include "tare/TareTransfer.h"

#include <QCoreApplication>

namespace orsa {

namespace {

// No row list is handed on: it would look like a good table.
SensorOutcome reportDamaged(TDUT &sensor, const QString &why) {
    // The host is optional: without one the message is dropped, but the caller still gets Damaged.
    if (sensor.host())
        sensor.host()->StatMsg(StatError, msg(msg_dutcmd_data_err) + QStringLiteral(": ") + why);
    return SensorOutcome::Damaged;
}

SensorOutcome reportDamaged(TDUT &sensor) {
    return reportDamaged(
        sensor, QCoreApplication::translate("SensorTable",
                                            "датчик сообщает о таблице из %1 строк, а их не больше 128")
                    .arg(sensor.TableRows));
}

SensorOutcome writeSensorTable(TDUT &sensor, const QList<TableRow> &rows, const BlockProgress &progress) {
    // Clears what an earlier read left in the buffer, so the tail of the last block carries unused
    // rows and not stale ones.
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
    // Reached only when every block was accepted; an earlier failure returns without a commit.
    return sensor.CommitTable(uint8_t(rows.size())) ? SensorOutcome::Done : SensorOutcome::Failed;
}

} // namespace

SensorOutcome ReadSensorTable(TDUT &sensor, QList<TableRow> &rows, const BlockProgress &progress) {
    rows.clear();
    if (!sensor.ReadCalibState())
        return SensorOutcome::Failed;
    return ReadSensorTableRows(sensor, rows, progress);
}

SensorOutcome ReadSensorTableRows(TDUT &sensor, QList<TableRow> &rows, const BlockProgress &progress) {
    // Cleared up front, so a caller that gets Failed or Damaged holds an empty list and not rows
    // from an earlier read.
    rows.clear();
    const TableReadPlan plan = planTableRead(sensor.TableRows);
    const int blocks = tareBlockCount(plan.rowCount);
    for (int block = 0; block < blocks; ++block) {
        if (!sensor.ReadTableRows(uint8_t(tareBlockStart(block))))
            return SensorOutcome::Failed;
        if (progress)
            progress(block + 1, blocks);
    }
    // A bad row count is reported only after the planned blocks have been read, so sensor.Table is
    // refreshed in that case too.
    if (plan.damaged)
        return reportDamaged(sensor);
    // Row indexes start at 0, so 0 is a real finding and only a negative result means that no row
    // is empty.
    if (const int empty = firstEmptyReportedRow(sensor.Table, plan.rowCount); empty >= 0)
        return reportDamaged(sensor, emptyReportedRowText(sensor.Table, plan.rowCount, empty));
    // The rows the tare page shows after the same read.
    rows = tableReadRows(sensor.Table, plan.rowCount);
    return SensorOutcome::Done;
}

SensorOutcome WriteSensorTable(TDUT &sensor, const QList<TableRow> &rows, const BlockProgress &progress) {
    // One entry of the service history for the transfer; opened before the first row goes out, so
    // that the day's snapshot finds the table the sensor had.
    ChangeScope change(sensor, ChangeOperation::TareWrite);
    const SensorOutcome outcome = writeSensorTable(sensor, rows, progress);
    change.setOutcome(outcome);
    return outcome;
}

} // namespace orsa
