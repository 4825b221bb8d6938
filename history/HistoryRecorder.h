#pragma once

// The service history's end of the sensor commands' records: installed as the change sink of a
// sensor object (TDUT::setChangeSink), it turns each record into an entry with the program, PC,
// engineer, port and sensor, and saves it. Saving never stops or fails the sensor operation: an
// entry that cannot be saved is told to the user through the callback, and the work goes on.
//
// One recorder may serve several sensor objects on several threads (every port of a multi-port
// orsa-cli run): it saves under a lock.

#include "history/HistoryStore.h"
#include "protocol/ChangeSink.h"

#include <QDate>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace orsa {

class TDUT;

// Who records and with what, the same for every entry of a run.
struct HistoryContext {
    QString engineer;
    QString program; // "orsa-cli"
    QString programVersion;
    QString pcId; // empty: made from the PC's identifier and host name
    QString vehicle;
    QString tank;
};

class HistoryRecorder : public IChangeSink {
public:
    // store may be null: then nothing is saved and every entry is told as not saved.
    HistoryRecorder(std::shared_ptr<HistoryStore> store, HistoryContext context);

    // Called with the user's text when an entry could not be saved ("Запись истории обслуживания
    // не сохранена: ..."). The window shows a message; orsa-cli writes a line on standard error.
    void setNotSavedHandler(std::function<void(const QString &text)> handler);
    void setContext(const HistoryContext &context);
    // The installation the next entries are recorded with (the passport's vehicle and tank fields).
    void setInstallation(const QString &vehicle, const QString &tank);
    // Asked for the engineer's name when an entry is made and the context has none (the window
    // asks its user once); the name it gives is kept for the later entries.
    void setEngineerProvider(std::function<QString()> provider);
    HistoryContext context() const;

    void ChangeRecorded(const TDUT &sensor, const ChangeRecord &record) override;
    // Before the first change to a sensor: reads its serial number and firmware when the object does
    // not know them, and takes the day's snapshot (as SensorIdentified) when none was taken yet.
    void BeforeChange(TDUT &sensor) override;

    // After a sensor was identified (its serial number and firmware read): on the first
    // identification of its serial number in the day (local time), reads its settings and tare
    // table and records them as a snapshot, so that a later change has a "before". Reports nothing
    // when a read fails (the snapshot is then left for the next identification).
    void SensorIdentified(TDUT &sensor);

    // The entry a record makes, before it is saved (for tests and the window's own use).
    HistoryEntry entryOf(const TDUT &sensor, const ChangeRecord &record) const;
    std::shared_ptr<HistoryStore> store() const { return m_store; }

private:
    Outcome save(const HistoryEntry &entry);
    void tell(const QString &reason);
    // tellNow false: a snapshot taken just before a change; its failure is told with the change's
    // entry, so that one press of the user's is told once however many saves it missed.
    void snapshot(TDUT &sensor, bool tellNow);

    uint32_t m_pcId = 0;
    std::set<uint32_t> m_snapshotDone;                  // serial numbers looked at today by this recorder
    std::set<std::pair<const TDUT *, uint8_t>> m_known; // sensor objects whose values were read
    std::map<const TDUT *, QString> m_snapshotUnsaved;  // why the snapshot before a change was not saved
    QDate m_snapshotDay;

    std::shared_ptr<HistoryStore> m_store;
    mutable HistoryContext m_context; // the engineer is filled in once asked
    std::function<void(const QString &)> m_notSaved;
    std::function<QString()> m_engineerProvider;
    mutable std::mutex m_mutex;
};

// The text the user is told when an entry was not saved, with the reason.
QString HistoryNotSavedText(const QString &reason);

} // namespace orsa
