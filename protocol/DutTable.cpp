// Tare table rows in groups of four, the commit that makes them the sensor's table, clearing it
// and switching its use.

#include "catalog/uresstr.h"
#include "codec/Commands.h"
#include "protocol/TDUT.h"

#include <algorithm>

namespace orsa {

namespace {

// Four rows are taken from s, so the last permitted start, 124, covers rows 124 to 127. A start
// that is not a multiple of four passes too.
bool validStart(uint8_t s) {
    return s <= kLastGroupStart;
}

} // namespace

bool TDUT::ReadTableRows(uint8_t s) {
    if (!validStart(s)) {
        report(StatError, msg(msg_dutcmd_wrong_line));
        return false;
    }
    tx()[2] = CmdReadTableRows;
    tx()[3] = s;
    // Anything but a full 20-byte reply leaves Table as it was.
    if (run(2) != 20)
        return dataError();
    DecodeRowGroup(rx() + 3, Table.data() + s);
    return true;
}

bool TDUT::WriteTableRows(uint8_t s) {
    if (!validStart(s)) {
        report(StatError, msg(msg_dutcmd_wrong_line));
        return false;
    }
    tx()[2] = CmdWriteTableRows;
    tx()[3] = s;
    // Row data follows the command byte at offset 2 and the start row at 3; the length below
    // counts those two bytes as well.
    EncodeRowGroup(Table.data() + s, tx() + 4);
    return statusWrite(2 + kRowGroupBytes);
}

bool TDUT::CommitTable(uint8_t count) {
    if (count < 1 || count > kTableRows) {
        report(StatError, msg(msg_dutcmd_tbl_fail));
        return false;
    }
    CommandChange change(*this, ChangeOperation::TareWrite);
    change.record.hasTable = true;
    change.record.table = QList<TableRow>(Table.begin(), Table.begin() + count);
    if (!passwordGuard())
        return false;
    tx()[2] = CmdCommitTable;
    tx()[3] = count;
    if (!statusWrite(2, 0, [count](TDUT &dut) { return dut.holdsTable(count); }))
        return false;
    stamp(ChangeTableCommitted);
    change.done = true;
    return true;
}

// The sensor's committed table has count rows, the first count rows of Table. Table stays as it is.
bool TDUT::holdsTable(uint8_t count) {
    if (!ReadCalibState() || TableRows != count)
        return false;
    const std::array<TableRow, kTableRows> written = Table;
    bool same = true;
    for (int s = 0; same && s < count; s += kRowsPerGroup)
        same = ReadTableRows(static_cast<uint8_t>(s)) &&
               std::equal(written.begin() + s, written.begin() + std::min<int>(s + kRowsPerGroup, count),
                          Table.begin() + s, [](const TableRow &a, const TableRow &b) {
                              return a.Volume == b.Volume && a.Value == b.Value;
                          });
    Table = written;
    return same;
}

bool TDUT::ClearTable() {
    CommandChange change(*this, ChangeOperation::TareClear);
    change.record.hasTable = true; // an empty table
    if (!passwordGuard())
        return false;
    tx()[2] = CmdClearTable;
    const auto holds = [](TDUT &dut) { return dut.ReadCalibState() && dut.TableRows == 0; };
    if (!statusWrite(1, 0, holds))
        return false;
    stamp(ChangeTableCleared);
    change.done = true;
    return true;
}

bool TDUT::WriteUseTable(bool on) {
    const uint8_t value = on ? 1 : 0;
    // The sensor tells no command what it has: the value before is not known.
    CommandChange change(*this, ChangeOperation::TareUse, QStringLiteral("useTable"), QString(),
                         QString::number(value));
    if (!guardedByteWrite(CmdWriteUseTable, value))
        return false;
    UseTable = on;
    stamp(ChangeUseTable, {value});
    change.done = true;
    return true;
}

} // namespace orsa
