// Tare table and change log of the simulated sensor.

#include "ByteOrder.h"
#include "SensorModel.h"

#include <algorithm>

namespace orsa::sim {

namespace {

constexpr std::size_t kRowsPerGroup = 4;
// With 128 rows in groups of four this is 124, the last start whose whole group, rows 124 to 127,
// still fits.
constexpr std::size_t kLastGroupStart = kTableCapacity - kRowsPerGroup;

} // namespace

Bytes SensorModel::writeTableRows(const uint8_t *payload) {
    const std::size_t start = payload[0];
    if (start > kLastGroupStart)
        return Bytes{StatusRefused};
    for (std::size_t i = 0; i < kRowsPerGroup; ++i) {
        // Byte 0 is the start row and each row takes four bytes, so row i = 2 begins at byte 9.
        // The payload must hold 17 bytes.
        const uint8_t *row = payload + 1 + 4 * i;
        m_state.staging[start + i] = TableRow{GetLe16(row), GetLe16(row + 2)};
    }
    return Bytes{StatusOk};
}

Bytes SensorModel::commitTable(uint8_t count) {
    if (count == 0 || count > kTableCapacity)
        return Bytes{StatusRefused};
    // Blanking the whole table first keeps rows of a longer, earlier table from surviving behind
    // the new count. Staging is left as it is, so it can be committed again.
    m_state.table.fill(TableRow{});
    std::copy_n(m_state.staging.begin(), count, m_state.table.begin());
    m_state.tableRows = count;
    return Bytes{StatusOk};
}

Bytes SensorModel::clearTable() {
    m_state.table.fill(TableRow{});
    // Staging is blanked too, or a later commit could bring the cleared rows back.
    m_state.staging.fill(TableRow{});
    m_state.tableRows = 0;
    return Bytes{StatusOk};
}

Bytes SensorModel::readTableRows(uint8_t start) const {
    Bytes data;
    for (std::size_t i = start; i < std::size_t{start} + kRowsPerGroup; ++i) {
        // Rows past the end read as blank, so the reply is 16 bytes for any start: 126 gives two
        // real rows and two blank ones.
        const TableRow row = i < kTableCapacity ? m_state.table[i] : TableRow{};
        PutLe16(data, row.volume);
        PutLe16(data, row.value);
    }
    return data;
}

Bytes SensorModel::writeUseTable(uint8_t on) {
    if (on > 1)
        return Bytes{StatusRefused};
    m_state.useTable = on == 1;
    return Bytes{StatusOk};
}

Bytes SensorModel::logSummary() const {
    Bytes data;
    PutBe16(data, m_state.powerOnCount);
    PutBe16(data, m_state.changeCount);
    PutLe16(data, m_state.workTime); // 24 bits, least significant byte first
    data.push_back(static_cast<uint8_t>(m_state.workTime >> 16));
    return data;
}

Bytes SensorModel::logRecord(uint8_t index) const {
    // A byte index reaches 255 at most and the log has 256 slots, so no range check is needed.
    const LogRecord &record = m_state.log[index];
    return Bytes(record.begin(), record.end());
}

// The stamp's payload is stored as it came; the rest of the 16-byte slot stays erased.
Bytes SensorModel::storeChangeStamp(const uint8_t *payload, std::size_t size) {
    LogRecord record;
    record.fill(0xFF);
    std::copy_n(payload, std::min(size, record.size()), record.begin());
    // The count doubles as the write position: record 256 goes to slot 0 again and replaces the
    // oldest. As 65536 is a multiple of 256, the order of slots also holds when the counter wraps.
    m_state.log[m_state.changeCount % kLogCapacity] = record;
    ++m_state.changeCount;
    return Bytes{StatusOk};
}

} // namespace orsa::sim
