/*
 * Keeps the service history's entries in a local SQLite file and, when an address is given, on a
 * shared PostgreSQL server. An entry goes to the server while it answers; otherwise it is saved
 * locally and marked as held, and held entries are sent once the server is back. Reads use the
 * server when it is usable and the local file when not. Open must prepare and migrate the local
 * file before anything else uses it. The public calls that touch a database hold one mutex, and
 * the Impl functions they call rely on it and do not lock.
 */
#include "HistoryStore.h"

#include "HistorySchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <QVariant>

#include <chrono>
#include <mutex>
#include <set>

namespace orsa {

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("History", text);
}

// Several programs write at once: a writer waits this long for another's transaction to end. Each
// transaction is one entry, so a wait is short; the bound only keeps a stuck process from holding
// up the others for good.
constexpr int kBusyTimeoutMs = 10000;
// A server that does not answer within this time counts as away for the run.
constexpr int kConnectTimeoutS = 3;
// While the server is away, an entry tries it again at most this often, so that a sensor operation
// waits for the server's time-out only now and then.
constexpr auto kServerRetry = std::chrono::seconds(60);

// A text bound as a value: never NULL, which the schema's NOT NULL columns refuse.
QString bound(const QString &text) {
    // Qt binds a null QString as SQL NULL, but an empty one that is not null as ''.
    return text.isNull() ? QStringLiteral("") : text;
}

// The form in which engineer, vehicle and tank are both stored and searched, so that " Tank A "
// and "tank a" match. A change here needs the stored keys rebuilt.
QString lowerKey(const QString &text) {
    return bound(text.trimmed().toLower());
}

// A LIKE pattern that finds text as given, its wildcards taken literally.
QString likePattern(const QString &text) {
    QString escaped = lowerKey(text);
    // The backslash goes first; done later, it would double the backslashes added for % and _. The
    // text 5%_A becomes %5\%\_a%, and the queries name the backslash in their ESCAPE clause.
    escaped.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    escaped.replace(QLatin1String("%"), QLatin1String("\\%"));
    escaped.replace(QLatin1String("_"), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// Times are stored and compared as text. With one zone and a fixed width, text order is time
// order: 12:00 at UTC+3 is written as 09:00:00.000Z. Stored times and filter bounds must both pass
// through here.
QString isoTime(const QDateTime &time) {
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

struct ServerAddress {
    QString user;
    QString password;
    QString host;
    int port = 5432;
    QString database;
};

// Gives nothing unless the scheme is one of the two accepted and both host and database are named.
// User and password may be empty.
std::optional<ServerAddress> parseServerUrl(const QString &text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("postgresql") && url.scheme() != QLatin1String("postgres")))
        return std::nullopt;
    ServerAddress address;
    address.user = url.userName();
    address.password = url.password();
    address.host = url.host();
    address.port = url.port(5432);
    // Drops the leading slash of the path: "/db" gives "db". A path such as "/a/b" leaves "a/b"
    // and is refused below.
    address.database = url.path().mid(1);
    if (address.host.isEmpty() || address.database.isEmpty() || address.database.contains(QLatin1Char('/')))
        return std::nullopt;
    return address;
}

// The address as it may be shown: without its password.
QString shownUrl(const QString &text) {
    QUrl url(text);
    url.setPassword(QString());
    return url.toString();
}

} // namespace

QString DefaultHistoryPath() {
    // The configurator's data folder, whichever program asks: the window and orsa-cli keep one
    // history. (AppDataLocation is the generic data folder and the application's name.)
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/orsa-configurator/history.sqlite");
}

struct HistoryStore::Impl {
    QString localPath;
    QString url;
    // Empty when no server was asked for or it cannot be used in this run; entries are then saved
    // locally without being held.
    std::optional<ServerAddress> server;
    QStringList notices;
    // The last known state, not a live check: set by a successful connection and migration,
    // cleared when a statement on the server fails.
    bool serverUp = false;
    int sentOnReturn = 0; // held entries sent when the server answered again
    // When the server was last tried or last failed; the pause before the next attempt counts from
    // here.
    std::chrono::steady_clock::time_point serverTried;
    mutable std::mutex mutex;
    // Names of the connections made so far, for the destructor to remove. Mutable, since the const
    // functions below make connections on first use.
    mutable std::set<QString> connections;

    ~Impl() {
        for (const QString &name : connections)
            QSqlDatabase::removeDatabase(name);
    }

    // Qt SQL connections belong to the thread that made them: each thread that records (every port
    // of a multi-port run) gets its own.
    QString connectionName(bool onServer) const {
        // Made of the side, this object and the calling thread, so two stores in one program, or
        // two threads of one store, do not meet on a connection.
        return QStringLiteral("orsa-history-%1-%2-%3")
            .arg(onServer ? QStringLiteral("server") : QStringLiteral("local"))
            .arg(reinterpret_cast<quintptr>(this))
            .arg(reinterpret_cast<quintptr>(QThread::currentThreadId()));
    }

    // The calling thread's connection to the local file, made on first use. It may come back
    // closed when opening failed, so insert and Open look at isOpen first.
    QSqlDatabase local() const {
        const QString name = connectionName(false);
        if (QSqlDatabase::contains(name))
            return QSqlDatabase::database(name);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        connections.insert(name);
        db.setDatabaseName(localPath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        if (db.open()) {
            QSqlQuery pragma(db);
            // WAL lets readers and one writer work side by side; NORMAL syncing keeps every committed
            // entry through a crash of the program (only a power cut may cost the newest).
            pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            // This setting belongs to the connection and not to the file, so each new connection
            // has to set it again.
            pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        }
        return db;
    }

    // The calling thread's connection to the server, opened again if serverFailed closed it. It
    // may come back closed, and a call can take as long as the connection time-out.
    QSqlDatabase remote() const {
        const QString name = connectionName(true);
        if (QSqlDatabase::contains(name)) {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen())
                return db;
            db.open();
            return db;
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        connections.insert(name);
        db.setHostName(server->host);
        db.setPort(server->port);
        db.setDatabaseName(server->database);
        db.setUserName(server->user);
        db.setPassword(server->password);
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(kConnectTimeoutS));
        db.open();
        return db;
    }

    Outcome insert(QSqlDatabase db, const HistoryEntry &entry, bool hold) const;
    // Whether the server may be used for this call: up, or away long enough to be tried again.
    bool serverUsable();
    void serverFailed(const QSqlError &error);
    int sendHeldLocked();
};

// Saves one entry, and with hold also its mark in the held table, in a single transaction: an
// entry meant for the server is never stored locally without its mark. An id that is already there
// counts as success and leaves the stored entry as it is.
Outcome HistoryStore::Impl::insert(QSqlDatabase db, const HistoryEntry &entry, bool hold) const {
    if (!db.isOpen())
        return Outcome::failure(db.lastError().text());
    if (!db.transaction())
        return Outcome::failure(db.lastError().text());
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "INSERT INTO entries (id, time, pc, engineer, program, serial, operation, result, body, "
        "engineer_key, "
        "vehicle_key, tank_key) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO NOTHING"));
    query.addBindValue(entry.id);
    query.addBindValue(isoTime(entry.time));
    query.addBindValue(bound(entry.pcId));
    query.addBindValue(bound(entry.engineer));
    query.addBindValue(bound(entry.program));
    // A serial number is an unsigned 32-bit value, up to 4294967295, which would not fit a signed
    // 32-bit integer.
    query.addBindValue(static_cast<qint64>(entry.serialNumber));
    query.addBindValue(static_cast<int>(entry.change.operation));
    query.addBindValue(static_cast<int>(entry.change.result));
    // The body holds the entry as JSON, and the reading functions build entries from it alone. The
    // other columns serve only for filtering and sorting.
    query.addBindValue(
        QString::fromUtf8(QJsonDocument(HistoryEntryToJson(entry)).toJson(QJsonDocument::Compact)));
    query.addBindValue(lowerKey(entry.engineer));
    query.addBindValue(lowerKey(entry.vehicle));
    query.addBindValue(lowerKey(entry.tank));
    QString why;
    if (!query.exec())
        why = query.lastError().text();
    if (why.isEmpty() && hold) {
        QSqlQuery held(db);
        held.prepare(QStringLiteral("INSERT INTO held (id) VALUES (?) ON CONFLICT (id) DO NOTHING"));
        held.addBindValue(entry.id);
        if (!held.exec())
            why = held.lastError().text();
    }
    if (!why.isEmpty()) {
        db.rollback();
        return Outcome::failure(why);
    }
    if (!db.commit())
        return Outcome::failure(db.lastError().text());
    return Outcome::success();
}

// While the server is away, this may connect, migrate and send the held entries, so a call can
// take much longer than a plain check. The caller holds the mutex.
bool HistoryStore::Impl::serverUsable() {
    if (!server)
        return false;
    if (serverUp)
        return true;
    const auto now = std::chrono::steady_clock::now();
    // After a failure at second 0, a call at second 59 goes to the local file at once, and one at
    // second 60 tries the server again.
    if (now - serverTried < kServerRetry)
        return false;
    // Set before the attempt, so that a failed one also starts the full pause.
    serverTried = now;
    QSqlDatabase db = remote();
    if (!db.isOpen())
        return false;
    // The server may have been away since the start, so its schema may not have been checked in
    // this run yet.
    const Outcome migrated = MigrateHistorySchema(db, false);
    if (!migrated)
        return false;
    serverUp = true;
    sentOnReturn = sendHeldLocked();
    return true;
}

// Starts the pause before the next attempt and closes the calling thread's connection, so that
// remote() opens a fresh one instead of reusing a broken one.
void HistoryStore::Impl::serverFailed(const QSqlError &error) {
    (void)error;
    serverUp = false;
    serverTried = std::chrono::steady_clock::now();
    const QString name = connectionName(true);
    if (QSqlDatabase::contains(name))
        QSqlDatabase::database(name, false).close();
}

// Sends the held entries, oldest first, and returns how many went through. The caller holds the
// mutex. The entries stay in the local file; only their marks are removed.
int HistoryStore::Impl::sendHeldLocked() {
    QSqlDatabase db = local();
    QSqlQuery held(db);
    held.setForwardOnly(true);
    if (!held.exec(QStringLiteral("SELECT entries.body FROM held JOIN entries ON entries.id = held.id ORDER "
                                  "BY entries.time, entries.id")))
        return 0;
    // Everything is read and the statement finished before the first DELETE, which runs on the
    // same connection and changes the table being read.
    QList<HistoryEntry> entries;
    while (held.next()) {
        const Loaded<HistoryEntry> entry =
            HistoryEntryFromJson(QJsonDocument::fromJson(held.value(0).toString().toUtf8()).object());
        // A body that cannot be read is passed over and its mark stays.
        if (entry)
            entries.append(entry.value);
    }
    held.finish();
    int sent = 0;
    for (const HistoryEntry &entry : entries) {
        // On the server first, then no longer held: an entry sent twice (the program ended between
        // the two) is kept once by its id.
        if (!insert(remote(), entry, false)) {
            serverFailed(remote().lastError());
            // The entries not yet sent keep their marks and wait for the next attempt, rather than
            // each running into the time-out.
            break;
        }
        QSqlQuery done(db);
        done.prepare(QStringLiteral("DELETE FROM held WHERE id = ?"));
        done.addBindValue(entry.id);
        done.exec();
        ++sent;
    }
    return sent;
}

HistoryStore::HistoryStore(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
HistoryStore::~HistoryStore() = default;

// Fails only when the local file cannot be used. Trouble with the server becomes a notice, and the
// store works on the local file.
Loaded<std::unique_ptr<HistoryStore>> HistoryStore::Open(const HistoryLocation &location) {
    using Result = Loaded<std::unique_ptr<HistoryStore>>;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return Result::failure(
            tr(QT_TRANSLATE_NOOP("History", "нет драйвера SQLite для Qt (libqt6sql6-sqlite)")));
    auto impl = std::make_unique<Impl>();
    impl->localPath = location.localPath.isEmpty() ? DefaultHistoryPath() : location.localPath;
    impl->url = location.url;

    const QFileInfo info(impl->localPath);
    if (!QDir().mkpath(info.absolutePath()))
        return Result::failure(tr(QT_TRANSLATE_NOOP("History", "нельзя создать папку %1"))
                                   .arg(QDir::toNativeSeparators(info.absolutePath())));
    // Must come before local(): SQLite would create a missing file itself, without the owner-only
    // permissions.
    Outcome prepared = PrepareLocalHistoryFile(impl->localPath, impl->notices);
    if (!prepared)
        return Result::failure(prepared.error);
    {
        QSqlDatabase db = impl->local();
        Outcome migrated =
            db.isOpen() ? MigrateHistorySchema(db, true) : Outcome::failure(db.lastError().text());
        if (!migrated && migrated.contentFault) {
            // Found damaged or newer only now (by the migration's own reads): moved aside like at the
            // check, and begun anew.
            db.close();
            QSqlDatabase::removeDatabase(impl->connectionName(false));
            impl->connections.erase(impl->connectionName(false));
            impl->notices.append(MoveHistoryFileAside(impl->localPath, migrated.error));
            prepared = PrepareLocalHistoryFile(impl->localPath, impl->notices);
            if (!prepared)
                return Result::failure(prepared.error);
            // Tried once more only: if the new file fails as well, Open fails and does not move a
            // second file aside.
            db = impl->local();
            migrated = db.isOpen() ? MigrateHistorySchema(db, true) : Outcome::failure(db.lastError().text());
        }
        if (!migrated)
            return Result::failure(migrated.error);
    }

    if (!location.url.isEmpty()) {
        impl->server = parseServerUrl(location.url);
        if (!impl->server) {
            impl->notices.append(
                tr(QT_TRANSLATE_NOOP("History", "Адрес сервера истории не понят: %1 "
                                                "(ожидается postgresql://пользователь@сервер/база); "
                                                "история ведётся на этом компьютере"))
                    .arg(shownUrl(location.url)));
        } else if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
            // With the server cleared, append() does not mark entries as held, since nothing in
            // this run could send them.
            impl->server.reset();
            impl->notices.append(tr(QT_TRANSLATE_NOOP("History", "Нет драйвера PostgreSQL для Qt "
                                                                 "(libqt6sql6-psql); история ведётся на этом "
                                                                 "компьютере")));
        } else {
            QSqlDatabase db = impl->remote();
            Outcome migrated =
                db.isOpen() ? MigrateHistorySchema(db, false) : Outcome::failure(db.lastError().text());
            if (migrated) {
                impl->serverUp = true;
                // Sends what earlier runs left held, before any new entry is recorded.
                impl->sendHeldLocked();
            } else {
                // The first entry after a failed start then goes straight to the local file and
                // does not wait for the time-out again.
                impl->serverTried = std::chrono::steady_clock::now();
                impl->notices.append(
                    tr(QT_TRANSLATE_NOOP("History", "Сервер истории %1 недоступен (%2): записи "
                                                    "сохраняются на этом компьютере и будут "
                                                    "отправлены, когда он ответит"))
                        .arg(shownUrl(location.url), migrated.error.trimmed()));
                if (migrated.contentFault)
                    impl->server.reset(); // a newer schema on the server: not written into
            }
        }
    }
    return Result::success(std::unique_ptr<HistoryStore>(new HistoryStore(std::move(impl))));
}

QStringList HistoryStore::notices() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->notices;
}

// A failure on the server is not reported: the entry goes to the local file instead, and only a
// failure there reaches the caller.
Outcome HistoryStore::append(const HistoryEntry &entry) {
    std::lock_guard lock(m_impl->mutex);
    if (m_impl->serverUsable()) {
        const Outcome sent = m_impl->insert(m_impl->remote(), entry, false);
        if (sent)
            return sent;
        m_impl->serverFailed(m_impl->remote().lastError());
    }
    // Held whenever a server is set, whether it was skipped as away or has just refused this
    // entry.
    return m_impl->insert(m_impl->local(), entry, m_impl->server.has_value());
}

namespace {

Loaded<QList<HistoryEntry>> readEntries(QSqlQuery &query) {
    QList<HistoryEntry> entries;
    while (query.next()) {
        const Loaded<HistoryEntry> entry =
            HistoryEntryFromJson(QJsonDocument::fromJson(query.value(0).toString().toUtf8()).object());
        // One unreadable body does not hide the rest of the history; it is left out of the list.
        if (entry)
            entries.append(entry.value);
    }
    // next() returns false both at the end and on an error, so the error is looked at after the
    // loop.
    if (query.lastError().isValid())
        return Loaded<QList<HistoryEntry>>::failure(query.lastError().text());
    return Loaded<QList<HistoryEntry>>::success(entries);
}

} // namespace

// Returns the matching entries newest first, from the server or from the local file but never from
// both together. While the server is away, the list therefore lacks what other PCs recorded there.
Loaded<QList<HistoryEntry>> HistoryStore::query(const HistoryFilter &filter) const {
    std::lock_guard lock(m_impl->mutex);
    const bool onServer = m_impl->serverUsable();
    QSqlDatabase db = onServer ? m_impl->remote() : m_impl->local();
    // The statement is made of fixed pieces only; every value the user gave is a bound parameter.
    QString sql = QStringLiteral("SELECT body FROM entries WHERE 1 = 1");
    // Filled in the order in which the question marks are added to the statement. The condition 1
    // = 1 lets every filter begin with AND, whichever of them come first.
    QVariantList values;
    if (filter.serialNumber) {
        sql += QStringLiteral(" AND serial = ?");
        values.append(static_cast<qint64>(*filter.serialNumber));
    }
    if (!filter.engineer.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND engineer_key LIKE ? ESCAPE '\\'");
        values.append(likePattern(filter.engineer));
    }
    if (!filter.vehicle.trimmed().isEmpty()) {
        // Selects sensors, not single entries: if sensor 7 has one entry with this vehicle, all
        // its entries match, including those recorded with another vehicle or none. The tank
        // filter works the same way.
        sql += QStringLiteral(
            " AND serial IN (SELECT serial FROM entries WHERE vehicle_key LIKE ? ESCAPE '\\')");
        values.append(likePattern(filter.vehicle));
    }
    if (!filter.tank.trimmed().isEmpty()) {
        sql +=
            QStringLiteral(" AND serial IN (SELECT serial FROM entries WHERE tank_key LIKE ? ESCAPE '\\')");
        values.append(likePattern(filter.tank));
    }
    // Both time bounds are inclusive; entriesUpTo relies on that for the upper one.
    if (filter.since.isValid()) {
        sql += QStringLiteral(" AND time >= ?");
        values.append(isoTime(filter.since));
    }
    if (filter.until.isValid()) {
        sql += QStringLiteral(" AND time <= ?");
        values.append(isoTime(filter.until));
    }
    if (filter.operation) {
        sql += QStringLiteral(" AND operation = ?");
        values.append(static_cast<int>(*filter.operation));
    }
    // The id settles the order of entries with the same millisecond, so repeated queries list them
    // alike.
    sql += QStringLiteral(" ORDER BY time DESC, id DESC");
    // Zero or a negative limit means no limit.
    if (filter.limit > 0) {
        sql += QStringLiteral(" LIMIT ?");
        values.append(filter.limit);
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        const QString why = query.lastError().text();
        // This call still fails, but the next ones use the local file until the pause is over.
        if (onServer)
            m_impl->serverFailed(query.lastError());
        return Loaded<QList<HistoryEntry>>::failure(why);
    }
    return readEntries(query);
}

Loaded<HistoryEntry> HistoryStore::entry(const QString &id) const {
    std::lock_guard lock(m_impl->mutex);
    QSqlDatabase db = m_impl->serverUsable() ? m_impl->remote() : m_impl->local();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT body FROM entries WHERE id = ?"));
    query.addBindValue(id.trimmed());
    if (!query.exec())
        return Loaded<HistoryEntry>::failure(query.lastError().text());
    Loaded<QList<HistoryEntry>> found = readEntries(query);
    if (!found)
        return Loaded<HistoryEntry>::failure(found.error);
    if (found->isEmpty())
        return Loaded<HistoryEntry>::failure(
            tr(QT_TRANSLATE_NOOP("History", "в истории нет записи %1")).arg(quotedValue(id.trimmed())));
    return Loaded<HistoryEntry>::success(found->first());
}

// Gives the sensor's entries oldest first, ending with the chosen one. The mutex is not taken
// here, because entry() and query() each lock it and it cannot be locked twice by one thread.
Loaded<QList<HistoryEntry>> HistoryStore::entriesUpTo(const QString &id) const {
    const Loaded<HistoryEntry> last = entry(id);
    if (!last)
        return Loaded<QList<HistoryEntry>>::failure(last.error);
    HistoryFilter filter;
    filter.serialNumber = last->serialNumber;
    filter.until = last->time;
    Loaded<QList<HistoryEntry>> entries = query(filter);
    if (!entries)
        return entries;
    // Newest first from the query: turned round, and cut after the chosen entry (entries of the same
    // millisecond keep the query's order by id).
    QList<HistoryEntry> upTo;
    bool reached = false;
    for (auto it = entries->crbegin(); it != entries->crend(); ++it) {
        // With A at an earlier time and B and C sharing a later one, the query gives C, B, A. For
        // B, the walk from the back takes A and B and stops at C.
        if (reached && it->time == last->time)
            break;
        upTo.append(*it);
        if (it->id == last->id)
            reached = true;
    }
    // The two reads are separate and may use different databases if the server fails or returns
    // between them; the chosen entry then still ends the list.
    if (!reached)
        upTo.append(last.value);
    return Loaded<QList<HistoryEntry>>::success(upTo);
}

// False also when the query fails, so false does not prove that there is no such entry.
bool HistoryStore::hasEntrySince(uint32_t serialNumber, const QDateTime &since) const {
    std::lock_guard lock(m_impl->mutex);
    QSqlDatabase db = m_impl->serverUsable() ? m_impl->remote() : m_impl->local();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT 1 FROM entries WHERE serial = ? AND time >= ? LIMIT 1"));
    query.addBindValue(static_cast<qint64>(serialNumber));
    query.addBindValue(isoTime(since));
    return query.exec() && query.next();
}

int HistoryStore::sendHeld() {
    std::lock_guard lock(m_impl->mutex);
    if (!m_impl->server)
        return 0;
    if (!m_impl->serverUp) {
        // Asked for explicitly: tried now, whenever it was last tried.
        m_impl->serverTried = {};
        // serverUsable() has already sent the held entries on the server's return and noted their
        // number; sending again here would find them gone and return 0.
        return m_impl->serverUsable() ? m_impl->sentOnReturn : 0;
    }
    return m_impl->sendHeldLocked();
}

// Tells the state after the last call that used the server; it does not contact the server itself.
bool HistoryStore::onServer() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->serverUp;
}

// Needs no lock: the path is set in Open, before the store is handed out, and does not change
// afterwards.
QString HistoryStore::localPath() const {
    return m_impl->localPath;
}

} // namespace orsa
