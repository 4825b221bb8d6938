/*
 * Converts between the service history's stored entries and what the history window shows or asks
 * for. Filter fields become a query, and the entries it returns go into the table model, which
 * makes each cell's text when a view asks for it. The detail text uses the same time,
 * installation, operation and result texts as the cells. For the tare curve and the passport,
 * recorded values are turned back into sensor data, the calibration by replaying records in order.
 */
#include "HistoryView.h"

#include "catalog/DateText.h"
#include "catalog/uresstr.h"

#include <QTimeZone>

#include <limits>

namespace orsa {

namespace {

// The calibration points as the sensor's state byte has them (bit 0 empty, bit 1 full).
constexpr uint8_t kEmptyPoint = 0x01;
constexpr uint8_t kFullPoint = 0x02;

QString labelled(MsgId label, const QString &value) {
    return msg(label) + QStringLiteral(": ") + value;
}

// Gives nullopt for text that is not a whole number or does not fit 32 bits: 4294967295 passes,
// 4294967296 does not. Reading into 64 bits first lets the range be checked before the cast could
// cut the value.
std::optional<uint32_t> recordedNumber(const QString &text) {
    bool ok = false;
    const qulonglong value = text.trimmed().toULongLong(&ok);
    if (!ok || value > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    return uint32_t(value);
}

} // namespace

HistoryFilterCheck HistoryFilterOf(const HistoryFilterFields &fields) {
    HistoryFilterCheck check;
    HistoryFilter &filter = check.filter;
    const QString serial = fields.serial.trimmed();
    // A blank serial field sets no bound and is not a refusal.
    if (!serial.isEmpty()) {
        // The number parser would take a leading plus sign, and isDigit() accepts digits of other
        // scripts, so each character must be an ASCII digit before the text is parsed.
        bool digitsOnly = true;
        for (const QChar c : serial)
            digitsOnly = digitsOnly && c.isDigit() && c.unicode() < 128;
        const std::optional<uint32_t> number = digitsOnly ? recordedNumber(serial) : std::nullopt;
        if (number)
            filter.serialNumber = *number;
        else
            check.serialRefused = true;
    }
    filter.vehicle = fields.vehicle.trimmed();
    filter.tank = fields.tank.trimmed();
    filter.engineer = fields.engineer.trimmed();
    // Whole days as the engineer's clock has them: an entry made at 00:30 local time belongs to that
    // day even where it is still the day before in UTC.
    if (fields.since.isValid())
        filter.since = fields.since.startOfDay().toUTC();
    // The last day counts to its final millisecond: at UTC+3, 5 March ends at 20:59:59.999 UTC.
    if (fields.until.isValid())
        filter.until = fields.until.endOfDay().toUTC();
    filter.operation = fields.operation;
    return check;
}

// --- the table ---

void HistoryTableModel::setEntries(QList<HistoryEntry> entries) {
    // The reset makes attached views drop their indexes and read everything again. Pointers handed
    // out earlier by entryAt() are invalid after it.
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

const HistoryEntry *HistoryTableModel::entryAt(int row) const {
    return row >= 0 && row < m_entries.size() ? &m_entries[row] : nullptr;
}

void HistoryTableModel::relabel() {
    // No cell or header text is stored, so telling the views to ask again is enough to change the
    // language. An empty table has no last row to name, hence the check before dataChanged.
    emit headerDataChanged(Qt::Horizontal, 0, ColCount - 1);
    if (!m_entries.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_entries.size()) - 1, ColCount - 1));
}

int HistoryTableModel::rowCount(const QModelIndex &parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

int HistoryTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColCount;
}

QVariant HistoryTableModel::data(const QModelIndex &index, int role) const {
    // An invalid index has row -1, for which entryAt() gives nullptr, so it ends in an empty
    // value.
    const HistoryEntry *entry = entryAt(index.row());
    if (!entry || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    switch (index.column()) {
    case ColTime:
        return HistoryTimeText(entry->time);
    case ColSerial:
        return QString::number(entry->serialNumber);
    case ColInstallation:
        return HistoryInstallationText(*entry);
    case ColOperation:
        return ChangeOperationText(entry->change.operation);
    case ColResult:
        return ChangeResultText(entry->change.result);
    case ColEngineer:
        return entry->engineer;
    case ColPort:
        return entry->port;
    default:
        return {};
    }
}

QVariant HistoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headers and the other roles keep Qt's defaults, such as row numbers counted from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColTime:
        return msg(msg_hist_col_time);
    case ColSerial:
        return msg(msg_hist_col_serial);
    case ColInstallation:
        return msg(msg_hist_col_installation);
    case ColOperation:
        return msg(msg_hist_operation);
    case ColResult:
        return msg(msg_hist_col_result);
    case ColEngineer:
        return msg(msg_hist_engineer);
    case ColPort:
        return msg(msg_hist_col_port);
    default:
        return {};
    }
}

// --- one entry ---

QString HistoryTimeText(const QDateTime &utc) {
    return ReportDateTimeText(utc.toLocalTime());
}

QString HistoryInstallationText(const HistoryEntry &entry) {
    QStringList parts;
    if (!entry.vehicle.trimmed().isEmpty())
        parts << entry.vehicle.trimmed();
    if (!entry.tank.trimmed().isEmpty())
        parts << entry.tank.trimmed();
    // With only one of the two known, the text has no stray comma.
    return parts.join(QStringLiteral(", "));
}

QString HistoryDetailText(const HistoryEntry &entry) {
    const ChangeRecord &change = entry.change;
    QStringList lines;
    lines << ChangeOperationText(change.operation) + QStringLiteral(" — ") + ChangeResultText(change.result);
    if (!change.detail.isEmpty())
        lines << change.detail;
    lines << labelled(msg_hist_col_time, HistoryTimeText(entry.time));
    lines << labelled(msg_hist_engineer, entry.engineer);
    lines << labelled(msg_hist_pc, entry.pcId);
    // Trimming removes the joining space when the program name or its version is empty.
    lines << labelled(msg_hist_program, (entry.program + QLatin1Char(' ') + entry.programVersion).trimmed());
    lines << labelled(msg_hist_col_port, entry.port);
    lines << labelled(msg_hist_serial, QString::number(entry.serialNumber));
    lines << labelled(msg_hist_address, QString::number(entry.address));
    lines << labelled(msg_hist_firmware, entry.firmware);
    if (const QString installation = HistoryInstallationText(entry); !installation.isEmpty())
        lines << labelled(msg_hist_col_installation, installation);
    if (!change.changes.isEmpty()) {
        lines << QString() << msg(msg_hist_changes) + QLatin1Char(':');
        for (const ValueChange &value : change.changes)
            lines << QStringLiteral("  ") + ValueChangeLine(value);
    }
    if (change.firmware) {
        const FirmwareChange &fw = *change.firmware;
        lines << QString() << labelled(msg_hist_fw_file, fw.fileName);
        lines << labelled(msg_hist_fw_size, QString::number(fw.size));
        lines << QStringLiteral("SHA-256: ") + QString::fromLatin1(fw.sha256);
        lines << labelled(msg_hist_fw_versions, fw.versionBefore + QStringLiteral(" → ") + fw.versionAfter);
    }
    // hasTable tells a cleared table, which has no rows, from an entry that carries no table at
    // all.
    if (change.hasTable) {
        lines << QString();
        if (change.table.isEmpty())
            lines << msg(msg_hist_table_cleared);
        else
            lines << msg(msg_hist_table_rows) + QString::number(change.table.size());
    }
    return lines.join(QLatin1Char('\n'));
}

std::optional<TareTable> HistoryTableOf(const HistoryEntry &entry) {
    if (!entry.change.hasTable)
        return std::nullopt;
    QList<TareRow> rows;
    for (const TableRow &row : entry.change.table)
        rows.append(TareRow{QString::number(row.Volume), QString::number(row.Value)});
    return TareTable::fromRows(rows);
}

// Entries must run oldest first and belong to one sensor, since serial numbers are not compared
// here. Later records override earlier ones. If the entry's id is not in the list, the whole list
// is applied.
PassportData HistoryPassportData(const HistoryEntry &entry, const SensorProfile &profile,
                                 const QList<HistoryEntry> &entries) {
    PassportData data;
    data.serialNumber = entry.serialNumber;
    data.fwVersion = entry.firmware;
    // The entry's own address stands in when the profile holds none.
    data.address = profile.address.value_or(entry.address);
    data.settings = profile.settings;
    data.table = profile.table;
    data.date = entry.time.toLocalTime();
    data.fields = {entry.vehicle, entry.tank, entry.engineer};
    // The calibration as the last records up to the entry left it; a reset forgets both points.
    for (const HistoryEntry &earlier : entries) {
        const ChangeRecord &change = earlier.change;
        // Records with any other result leave the calibration as it was.
        const bool written = change.result == ChangeResult::Done || change.result == ChangeResult::Partial;
        for (const ValueChange &value : written ? change.changes : QList<ValueChange>{}) {
            // Words such as "empty" give nullopt here, which only the two frequency branches look
            // at. A frequency that cannot be read therefore changes nothing.
            const std::optional<uint32_t> hz = recordedNumber(value.after);
            // A point taken on a tank: its frequency is the sensor's own, known from a later look.
            if (value.key == QLatin1String("calibration")) {
                if (value.after == QLatin1String("empty"))
                    data.calibState |= kEmptyPoint;
                else if (value.after == QLatin1String("full"))
                    data.calibState |= kFullPoint;
                else if (value.after == QLatin1String("reset"))
                    data.calibState = 0;
            } else if (value.key == QLatin1String("freqEmpty") && hz) {
                data.freqEmpty = *hz;
                // A frequency of zero means the point is not set: state 0x03 with a zero empty
                // frequency becomes 0x02, and a later nonzero one makes it 0x03 again. The full
                // point works the same way with its own bit.
                data.calibState =
                    uint8_t(*hz ? data.calibState | kEmptyPoint : data.calibState & ~kEmptyPoint);
            } else if (value.key == QLatin1String("freqFull") && hz) {
                data.freqFull = *hz;
                data.calibState = uint8_t(*hz ? data.calibState | kFullPoint : data.calibState & ~kFullPoint);
            }
        }
        // The check comes after the changes are applied, so the entry's own changes count too.
        if (earlier.id == entry.id)
            break;
    }
    return data;
}

} // namespace orsa
