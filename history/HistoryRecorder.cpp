/*
 * Writes an entry to the history store for each change reported on a sensor, and a snapshot of the
 * sensor's setup on its first contact of the day. BeforeChange comes ahead of the change: it reads
 * the sensor's identity and takes the snapshot while the old settings still stand; ChangeRecorded
 * then saves the change itself. Failed saves go to the handler as text and do not stop the
 * operation. The mutex guards the context, the handlers and the bookkeeping of known sensors and
 * snapshots, and is released before sensor reads, store calls and handlers.
 */
#include "HistoryRecorder.h"

#include "protocol/TDUT.h"
#include "service/ProfileApply.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace orsa {

namespace {

QString number(uint32_t value) {
    return QString::number(value);
}

// A sensor object of the sink's own on the sensor's link and line: reads through it leave the
// command's object (its table rows about to be committed, its settings) as they are.
struct Probe {
    // Only what is needed to talk to the sensor is copied; identity fields stay unset until they
    // are read or copied in.
    explicit Probe(const TDUT &sensor) : dut(sensor.link()) {
        dut.PortName = sensor.PortName;
        dut.Speed = sensor.Speed;
        dut.Address = sensor.Address;
        dut.Connected = sensor.Connected;
    }
    TDUT dut;
};

} // namespace

HistoryRecorder::HistoryRecorder(std::shared_ptr<HistoryStore> store, HistoryContext context)
    : m_store(std::move(store)), m_context(std::move(context)) {}

void HistoryRecorder::setNotSavedHandler(std::function<void(const QString &)> handler) {
    std::lock_guard lock(m_mutex);
    m_notSaved = std::move(handler);
}

// Replaces the whole context, so an engineer or installation set earlier is lost unless the new
// one carries it.
void HistoryRecorder::setContext(const HistoryContext &context) {
    std::lock_guard lock(m_mutex);
    m_context = context;
}

void HistoryRecorder::setInstallation(const QString &vehicle, const QString &tank) {
    std::lock_guard lock(m_mutex);
    m_context.vehicle = vehicle;
    m_context.tank = tank;
}

void HistoryRecorder::setEngineerProvider(std::function<QString()> provider) {
    std::lock_guard lock(m_mutex);
    m_engineerProvider = std::move(provider);
}

HistoryContext HistoryRecorder::context() const {
    std::lock_guard lock(m_mutex);
    return m_context;
}

// Works on copies taken under the lock. An engineer's name obtained here is stored in the context,
// so later entries do not ask again.
HistoryEntry HistoryRecorder::entryOf(const TDUT &sensor, const ChangeRecord &record) const {
    HistoryContext context;
    uint32_t pcId = 0;
    std::function<QString()> provider;
    {
        std::lock_guard lock(m_mutex);
        context = m_context;
        pcId = m_pcId;
        provider = m_engineerProvider;
    }
    // Asked outside the lock: the window's question runs an event loop.
    if (context.engineer.isEmpty() && provider) {
        context.engineer = provider().trimmed();
        // A blank answer is not stored: this entry goes without a name and the next one asks
        // again.
        if (!context.engineer.isEmpty()) {
            std::lock_guard lock(m_mutex);
            m_context.engineer = context.engineer;
        }
    }
    HistoryEntry entry;
    entry.id = NewHistoryEntryId();
    entry.time = QDateTime::currentDateTimeUtc();
    if (!context.pcId.isEmpty())
        entry.pcId = context.pcId;
    else {
        // The sensor object's own PC id comes first, then the one BeforeChange read. It is padded
        // to eight hexadecimal digits: 0x1A2B gives "00001a2b" and the host name.
        const uint32_t id = sensor.PcId != 0 ? sensor.PcId : pcId;
        entry.pcId =
            QStringLiteral("%1 %2").arg(id, 8, 16, QLatin1Char('0')).arg(QSysInfo::machineHostName());
    }
    entry.engineer = context.engineer;
    entry.program = context.program;
    entry.programVersion = context.programVersion;
    entry.port = sensor.PortName;
    entry.serialNumber = sensor.SerialNumber;
    entry.address = sensor.Address;
    entry.firmware = sensor.FwVersion;
    entry.vehicle = context.vehicle;
    entry.tank = context.tank;
    entry.change = record;
    return entry;
}

void HistoryRecorder::ChangeRecorded(const TDUT &sensor, const ChangeRecord &record) {
    const Outcome saved = save(entryOf(sensor, record));
    QString snapshotUnsaved;
    {
        std::lock_guard lock(m_mutex);
        // A snapshot failure kept by BeforeChange is taken out here whatever happens next, so it
        // is told at most once. If this entry fails too, only its own reason is told.
        if (const auto found = m_snapshotUnsaved.find(&sensor); found != m_snapshotUnsaved.end()) {
            snapshotUnsaved = found->second;
            m_snapshotUnsaved.erase(found);
        }
    }
    if (!saved)
        tell(saved.error);
    else if (!snapshotUnsaved.isEmpty())
        tell(snapshotUnsaved);
}

Outcome HistoryRecorder::save(const HistoryEntry &entry) {
    return m_store ? m_store->append(entry)
                   : Outcome::failure(QCoreApplication::translate("History", "история не открыта"));
}

// The handler is copied and called without the lock, so it may use this object's setters.
void HistoryRecorder::tell(const QString &reason) {
    std::function<void(const QString &)> notSaved;
    {
        std::lock_guard lock(m_mutex);
        notSaved = m_notSaved;
    }
    if (notSaved)
        notSaved(HistoryNotSavedText(reason));
}

void HistoryRecorder::BeforeChange(TDUT &sensor) {
    if (!m_store)
        return;
    bool known = false;
    {
        std::lock_guard lock(m_mutex);
        // A serial number still at 0 means the reading is tried again before the next change; a
        // new address makes a new pair and is read afresh.
        known = m_known.count({&sensor, sensor.Address}) > 0 && sensor.SerialNumber != 0;
    }
    if (!known) {
        // Once per sensor object and address: its identity for the entries, and the values a
        // command's "before" is taken from that the program may not have read (orsa-cli reads only
        // what its command needs). Reads that fail leave the object's values as they were.
        Probe probe(sensor);
        if (probe.dut.ReadSerialNumber())
            sensor.SerialNumber = probe.dut.SerialNumber;
        if (probe.dut.ReadFirmwareInfo()) {
            sensor.FwVersion = probe.dut.FwVersion;
            sensor.FwDate = probe.dut.FwDate;
        }
        if (probe.dut.ReadDeltaStab())
            sensor.DeltaStab = probe.dut.DeltaStab;
        if (probe.dut.ReadPullUp())
            sensor.PullUp = probe.dut.PullUp;
        if (probe.dut.ReadCalibFreqs()) {
            sensor.FreqEmpty = probe.dut.FreqEmpty;
            sensor.FreqFull = probe.dut.FreqFull;
        }
        // Kept in the recorder, not in the caller's object; entryOf uses it when the sensor object
        // has no PC id.
        probe.dut.ReadPcId();
        // Lives only to the end of this block: snapshot() below takes the same mutex.
        std::lock_guard lock(m_mutex);
        m_pcId = probe.dut.PcId;
        m_known.insert({&sensor, sensor.Address});
    }
    // A failed save is held back until ChangeRecorded, so the user is not interrupted ahead of the
    // change.
    snapshot(sensor, false);
}

void HistoryRecorder::SensorIdentified(TDUT &sensor) {
    if (!m_store || sensor.SerialNumber == 0)
        return;
    snapshot(sensor, true);
}

void HistoryRecorder::snapshot(TDUT &sensor, bool tellNow) {
    if (sensor.SerialNumber == 0)
        return; // a sensor that does not tell its serial number has no history to join
    const QDate today = QDate::currentDate();
    {
        std::lock_guard lock(m_mutex);
        // The set of finished sensors is valid for one local day; the first call after midnight
        // empties it.
        if (m_snapshotDay != today) {
            m_snapshotDay = today;
            m_snapshotDone.clear();
        }
        if (m_snapshotDone.count(sensor.SerialNumber))
            return;
    }
    const QDateTime dayStart = today.startOfDay();
    // Asks the store as well, since the set in memory starts empty with each run. Any entry of
    // today counts, not only a snapshot.
    if (m_store->hasEntrySince(sensor.SerialNumber, dayStart)) {
        std::lock_guard lock(m_mutex);
        m_snapshotDone.insert(sensor.SerialNumber);
        return;
    }
    Probe probe(sensor);
    // entryOf takes the identity from the object it is given, here the probe, so it has to be
    // copied over.
    probe.dut.SerialNumber = sensor.SerialNumber;
    probe.dut.FwVersion = sensor.FwVersion;
    probe.dut.PcId = sensor.PcId;
    SensorSetup state;
    // Read without a host: a failed read here is no failure of the user's operation, and the
    // snapshot waits for the next identification.
    if (ReadSensorSetup(probe.dut, state) != SensorOutcome::Done)
        return;
    ChangeRecord record;
    record.operation = ChangeOperation::Snapshot;
    record.result = ChangeResult::Done;
    // The keys are those StateAtEntry replays, and they cover each setting ProfileAtEntry
    // requires, so one snapshot is enough to build a profile.
    record.changes = {
        {QStringLiteral("address"), QString(), number(state.address)},
        {QStringLiteral("speed"), QString(), number(state.settings.speed)},
        {QStringLiteral("outMode"), QString(), QString::number(state.settings.outMode)},
        {QStringLiteral("outInterval"), QString(), number(state.settings.outInterval)},
        {QStringLiteral("filter"), QString(), number(state.settings.filterInterval)},
        {QStringLiteral("freqMax"), QString(), number(state.settings.freqOutMax)},
        {QStringLiteral("pullUp"), QString(), QString::number(state.settings.pullUp ? 1 : 0)},
    };
    // Optional: if this read fails, the snapshot is saved without the two frequencies.
    if (probe.dut.ReadCalibFreqs()) {
        record.changes.append({QStringLiteral("freqEmpty"), QString(), number(probe.dut.FreqEmpty)});
        record.changes.append({QStringLiteral("freqFull"), QString(), number(probe.dut.FreqFull)});
    }
    // Set even for a table without rows, so that replay knows it is empty rather than unknown.
    record.hasTable = true;
    record.table = state.table;
    const Outcome saved = save(entryOf(probe.dut, record));
    if (!saved && tellNow)
        tell(saved.error);
    std::lock_guard lock(m_mutex);
    if (!saved && !tellNow)
        m_snapshotUnsaved[&sensor] = saved.error;
    // Marked after a failed save as well, so the sensor is not read again for a snapshot that day.
    m_snapshotDone.insert(sensor.SerialNumber);
}

QString HistoryNotSavedText(const QString &reason) {
    return QCoreApplication::translate("History", "Запись истории обслуживания не сохранена: %1").arg(reason);
}

} // namespace orsa
