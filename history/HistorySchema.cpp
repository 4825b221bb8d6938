/*
 * Brings a history database, SQLite or PostgreSQL, to the current table layout, and checks the
 * local SQLite file before it is used. The migration reads the version from the meta table, takes
 * a lock, reads the version again and runs the missing steps in one transaction, so a failed step
 * leaves the old layout in place. The local check opens the file on a connection of its own and
 * moves it aside when it is damaged or newer. Both share the version reader and the test for
 * SQLite's damage codes. For a local file the order is check, open, migrate.
 */
#include "HistorySchema.h"

#include "HistoryStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace orsa {

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("History", text);
}

// One migration: the statements that take a database from the version before to this one. A
// released step never changes; a new version adds a step.
struct Step {
    int version;
    QStringList statements;
};

// Listed in rising order of version: the migration walks the list once from the front and skips
// the steps the database already has.
const QList<Step> &steps() {
    static const QList<Step> all{
        {1,
         {QStringLiteral("CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)"),
          QStringLiteral(
              "CREATE TABLE IF NOT EXISTS entries (id TEXT PRIMARY KEY, time TEXT NOT NULL, pc TEXT NOT "
              "NULL, engineer TEXT NOT NULL, program TEXT NOT NULL, serial BIGINT NOT NULL, operation "
              "INTEGER NOT NULL, result INTEGER NOT NULL, body TEXT NOT NULL)"),
          QStringLiteral("CREATE INDEX IF NOT EXISTS entries_serial ON entries (serial)")}},
        // Filters by engineer, vehicle and tank (their lower-case keys, since SQLite lowers only ASCII),
        // the list of one sensor by time, and the entries held for a shared server while it is away.
        {2,
         {QStringLiteral("ALTER TABLE entries ADD COLUMN engineer_key TEXT NOT NULL DEFAULT ''"),
          QStringLiteral("ALTER TABLE entries ADD COLUMN vehicle_key TEXT NOT NULL DEFAULT ''"),
          QStringLiteral("ALTER TABLE entries ADD COLUMN tank_key TEXT NOT NULL DEFAULT ''"),
          QStringLiteral("DROP INDEX IF EXISTS entries_serial"),
          QStringLiteral("CREATE INDEX IF NOT EXISTS entries_serial_time ON entries (serial, time)"),
          QStringLiteral("CREATE INDEX IF NOT EXISTS entries_time ON entries (time)"),
          QStringLiteral("CREATE TABLE IF NOT EXISTS held (id TEXT PRIMARY KEY)")}},
    };
    return all;
}

// SQLite keeps the primary result code in the low byte and details above it: 267 is a corruption
// code too, since 267 & 0xFF is 11. 11 means a corrupt database, 26 a file that is no database. A
// code that is not a number, such as PostgreSQL's 42P01, does not count as damage.
bool damaged(const QSqlError &error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok && ((code & 0xFF) == 11 || (code & 0xFF) == 26);
}

// Keeps damage apart from passing troubles such as a lock held too long: HistoryStore::Open moves
// the local file aside only on a content failure.
Outcome failed(const QSqlError &error) {
    return damaged(error) ? Outcome::contentFailure(error.text()) : Outcome::failure(error.text());
}

// Version 1 kept the engineer's name as typed only: its key is made here, where Unicode lowering is
// at hand.
bool fillEngineerKeys(const QSqlDatabase &db) {
    QSqlQuery names(db);
    if (!names.exec(QStringLiteral("SELECT DISTINCT engineer FROM entries")))
        return false;
    // All names are read before the first UPDATE, so the table is not changed while the SELECT is
    // still being stepped through.
    QStringList all;
    while (names.next())
        all.append(names.value(0).toString());
    for (const QString &name : all) {
        QSqlQuery update(db);
        update.prepare(QStringLiteral("UPDATE entries SET engineer_key = ? WHERE engineer = ?"));
        // Must give the same key as lowerKey in HistoryStore.cpp, or the engineer filter would
        // miss the old entries. "ADMIN" and "admin " both get the key "admin", while the engineer
        // column keeps each as typed.
        update.addBindValue(name.trimmed().toLower());
        update.addBindValue(name);
        if (!update.exec())
            return false;
    }
    return true;
}

// Gives 0 when there is no meta table or no version row, and -1 when the version could not be
// read; only then is error filled in, if the caller passed one.
int readVersion(const QSqlDatabase &db, QSqlError *error) {
    // Asked of the catalogue first: on PostgreSQL a failed statement would spoil the migration's
    // transaction. (A damaged SQLite file lists no tables; what then is written to it fails.)
    if (!db.tables().contains(QStringLiteral("meta")))
        return 0;
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'schema_version'")))
        return query.next() ? query.value(0).toInt() : 0;
    if (error)
        *error = query.lastError();
    return -1;
}

} // namespace

// Negative when the version could not be read, so a caller must not take every value below the
// current one for an old schema.
int HistorySchemaVersion(const QSqlDatabase &db) {
    return readVersion(db, nullptr);
}

Outcome MigrateHistorySchema(QSqlDatabase db, bool local) {
    QSqlError error;
    int version = readVersion(db, &error);
    if (version < 0)
        return failed(error);
    if (version > kHistorySchemaVersion)
        return Outcome::contentFailure(
            tr(QT_TRANSLATE_NOOP("History", "история более новой версии программы (%1)")).arg(version));
    // The usual case of an up-to-date history ends here, without waiting for any lock.
    if (version == kHistorySchemaVersion)
        return Outcome::success();

    QSqlQuery query(db);
    // Two programs opening an old history at once: the second waits here and then finds it migrated.
    if (!query.exec(local ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN")))
        return failed(query.lastError());
    // The caller takes the error out before ROLLBACK runs, so the reason returned is that of the
    // failed statement and not of the rollback.
    const auto rollback = [&db](const QSqlError &why) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return failed(why);
    };
    // A plain BEGIN on PostgreSQL makes nobody wait, so this lock does. It belongs to the
    // transaction and is released by COMMIT or ROLLBACK; every program must use the same number
    // for it to work.
    if (!local && !query.exec(QStringLiteral("SELECT pg_advisory_xact_lock(74617)")))
        return rollback(query.lastError());
    // The version read before the lock may be out of date by now: another program may have
    // migrated the database meanwhile, and its steps must not run twice.
    version = readVersion(db, &error);
    if (version < 0)
        return rollback(error);
    if (version > kHistorySchemaVersion) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return Outcome::contentFailure(
            tr(QT_TRANSLATE_NOOP("History", "история более новой версии программы (%1)")).arg(version));
    }
    for (const Step &step : steps()) {
        if (step.version <= version)
            continue;
        for (const QString &statement : step.statements)
            if (!query.exec(statement))
                return rollback(query.lastError());
        // Runs after the step's statements, which add the engineer_key column, and inside the same
        // transaction.
        if (step.version == 2 && !fillEngineerKeys(db))
            return rollback(db.lastError());
        QSqlQuery set(db);
        // The version row exists only once step 1 has run. A new database goes from 0 through an
        // INSERT of 1 to an UPDATE to 2; a version 1 database needs the UPDATE alone.
        set.prepare(version == 0 && step.version == 1
                        ? QStringLiteral("INSERT INTO meta (key, value) VALUES ('schema_version', ?)")
                        : QStringLiteral("UPDATE meta SET value = ? WHERE key = 'schema_version'"));
        set.addBindValue(QString::number(step.version));
        if (!set.exec())
            return rollback(set.lastError());
        version = step.version;
    }
    if (!query.exec(QStringLiteral("COMMIT")))
        return rollback(query.lastError());
    return Outcome::success();
}

QString MoveHistoryFileAside(const QString &path, const QString &reason) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = QStringLiteral("%1.damaged-%2").arg(path, stamp);
    // Two moves within one second would get the same stamp: the second name then ends in -2, the
    // next in -3.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = QStringLiteral("%1.damaged-%2-%3").arg(path, stamp).arg(n);
    const bool moved = QFile::rename(path, aside);
    // SQLite finds these files by the database's name, so they take the new name with the same
    // suffix. Left behind, they would lie beside the new database started under the old path.
    for (const char *suffix : {"-wal", "-shm"}) {
        const QString companion = path + QLatin1String(suffix);
        if (QFileInfo::exists(companion))
            QFile::rename(companion, aside + QLatin1String(suffix));
    }
    if (!moved)
        return tr(QT_TRANSLATE_NOOP("History", "История обслуживания %1 не открывается (%2) и не может быть "
                                               "отложена"))
            .arg(QDir::toNativeSeparators(path), reason);
    return tr(QT_TRANSLATE_NOOP("History",
                                "История обслуживания %1 не открывается (%2): она сохранена как %3, "
                                "начата новая"))
        .arg(QDir::toNativeSeparators(path), reason, QDir::toNativeSeparators(aside));
}

Outcome PrepareLocalHistoryFile(const QString &path, QStringList &notices) {
    constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        // NewOnly refuses an existing file, so a history that another program made since the check
        // above is not emptied.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (!QFileInfo::exists(path)) // another program may have made it just now
                return Outcome::failure(
                    QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        }
        file.close();
        QFile::setPermissions(path, kOwnerOnly);
        return Outcome::success();
    }
    // The entries are the company's record of its work: the file stays its owner's.
    QFile::setPermissions(path, kOwnerOnly);

    QString reason;
    {
        // The address of a local variable differs between calls running at the same time, so two
        // threads checking files do not share a connection name.
        const QString name = QStringLiteral("orsa-history-check-%1").arg(reinterpret_cast<quintptr>(&reason));
        {
            // The handle and its queries live in this inner block, because removeDatabase below
            // expects that nothing uses the connection any more.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
            if (!db.open()) {
                reason = db.lastError().text();
            } else {
                QSqlQuery check(db);
                // A check that could not run for another reason, such as a busy database, leaves
                // the reason empty, and the file stays where it is.
                if (!check.exec(QStringLiteral("PRAGMA quick_check"))) {
                    if (damaged(check.lastError()))
                        reason = check.lastError().text();
                } else if (check.next() && check.value(0).toString() != QLatin1String("ok")) {
                    reason = check.value(0).toString();
                } else {
                    // Ends the check's statement, so that it holds no read lock during the next
                    // read and the close.
                    check.finish();
                    QSqlError error;
                    const int version = readVersion(db, &error);
                    if (version < 0 && damaged(error))
                        reason = error.text();
                    else if (version > kHistorySchemaVersion)
                        reason = tr(QT_TRANSLATE_NOOP("History", "история более новой версии программы (%1)"))
                                     .arg(version);
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    if (reason.isEmpty())
        return Outcome::success();
    notices.append(MoveHistoryFileAside(path, reason.trimmed()));
    // Still there after the move: either the rename failed or another program has made a new file.
    // The notice just added serves as the error.
    if (QFileInfo::exists(path))
        return Outcome::failure(notices.last());
    // The path is free now, so this second pass normally goes straight to creating an empty file.
    return PrepareLocalHistoryFile(path, notices);
}

} // namespace orsa
