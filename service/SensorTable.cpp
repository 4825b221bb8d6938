#include "SensorTable.h"

#include "catalog/uresstr.h"
#include "protocol/TDUT.h"
#include "tare/TareTransfer.h"

namespace orsa {

bool ReadSensorTable(TDUT &sensor, QList<TableRow> &rows, const BlockProgress &progress) {
    rows.clear();
    if (!sensor.ReadCalibState())
        return false;
    const TableReadPlan plan = planTableRead(sensor.TableRows);
    const int blocks = tareBlockCount(plan.rowCount);
    for (int block = 0; block < blocks; ++block) {
        const int first = tareBlockStart(block);
        if (!sensor.ReadTableRows(uint8_t(first)))
            return false;
        for (int k = first; k < first + kRowsPerBlock && k < plan.rowCount; ++k)
            if (sensor.Table[std::size_t(k)].Volume < kEmptyRowVolume)
                rows.append(sensor.Table[std::size_t(k)]);
        if (progress)
            progress(block + 1, blocks);
    }
    if (plan.damaged && sensor.host())
        sensor.host()->StatMsg(StatError, msg(msg_dutcmd_data_err));
    return !plan.damaged;
}

bool WriteSensorTable(TDUT &sensor, const QList<TableRow> &rows, const BlockProgress &progress) {
    sensor.Table.fill(TableRow{kUnusedRowWord, kUnusedRowWord});
    std::copy(rows.cbegin(), rows.cbegin() + std::min<qsizetype>(rows.size(), kTableRows),
              sensor.Table.begin());
    const int blocks = tareBlockCount(int(rows.size()));
    for (int block = 0; block < blocks; ++block) {
        if (!sensor.WriteTableRows(uint8_t(tareBlockStart(block))))
            return false;
        if (progress)
            progress(block + 1, blocks);
    }
    return sensor.CommitTable(uint8_t(rows.size()));
}

} // namespace orsa
