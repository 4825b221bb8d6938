#pragma once

// Where the service history is kept: a SQLite file in the user's data folder, or a shared
// PostgreSQL server with the local file as its fall-back. Both hold the same schema, brought up to
// this program's version by the same migrations. Queries take their values as bound parameters
// only.
//
// Several programs write at once (the window and a few orsa-cli processes): the local file runs in
// WAL mode with a busy timeout, each entry in a transaction of its own. A file that is damaged or
// was made by a newer program is never written into nor emptied: it is moved aside under a dated
// name, reported, and a new history begun.

#include "history/HistoryEntry.h"

#include "files/Outcome.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace orsa {

// The schema version this program writes; older files are migrated when opened.
inline constexpr int kHistorySchemaVersion = 2;

// Which entries a query returns, newest first. Text fields match a part, case-insensitively; an
// empty field or an unset one matches everything.
struct HistoryFilter {
    std::optional<uint32_t> serialNumber;
    // The vehicle or tank any entry of the sensor was recorded with: a sensor found by its truck
    // shows its whole history.
    QString vehicle;
    QString tank;
    QString engineer;
    QDateTime since; // inclusive; invalid: no bound
    QDateTime until; // inclusive
    std::optional<ChangeOperation> operation;
    int limit = 0; // 0: all
};

// Where to keep the history.
struct HistoryLocation {
    // The local SQLite file; empty: DefaultHistoryPath().
    QString localPath;
    // A shared server, "postgresql://user@host[:port]/database" ([History] Url, --history); empty:
    // the local file only. A password in the address is used to connect and never stored.
    QString url;
};

// history.sqlite in the user's data folder (QStandardPaths::AppDataLocation).
QString DefaultHistoryPath();

class HistoryStore {
public:
    // Opens (or creates) the history. Opening a local file always ends with a usable history unless
    // its folder cannot be written: a damaged or newer file is moved aside first, and notices() says
    // so. With a server that cannot be reached, the local file is used and the entries are held
    // there until the server answers again (sendHeld).
    static Loaded<std::unique_ptr<HistoryStore>> Open(const HistoryLocation &location);
    virtual ~HistoryStore();

    // What opening had to tell the user (a file moved aside, a server that did not answer), in the
    // language of the moment; empty when nothing.
    QStringList notices() const;

    // Saves one entry, at once and whole. An entry whose id is there already is not saved twice (done).
    // A failure says why; the caller tells the user that the entry was not saved.
    Outcome append(const HistoryEntry &entry);

    // The entries the filter selects, newest first.
    Loaded<QList<HistoryEntry>> query(const HistoryFilter &filter) const;
    // One entry by its id; a failure when there is none.
    Loaded<HistoryEntry> entry(const QString &id) const;
    // The entries of serialNumber up to and including the one with id, oldest first: what a profile
    // of the sensor's state at that entry is made from.
    Loaded<QList<HistoryEntry>> entriesUpTo(const QString &id) const;
    // Whether serialNumber has an entry since `since` (the day's snapshot is made only once).
    bool hasEntrySince(uint32_t serialNumber, const QDateTime &since) const;

    // With a server: sends the entries held locally while it was away, each once; the count sent.
    // Without a server: 0.
    int sendHeld();
    // Whether entries go to a server now (false: the local file, for the time being or for good).
    bool onServer() const;
    // The local file's path.
    QString localPath() const;

    struct Impl;

private:
    explicit HistoryStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace orsa
