#pragma once

// The history's tables and their migrations, the same on the local SQLite file and on a shared
// PostgreSQL server, and the handling of a local file that cannot be used.

#include "files/Outcome.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace orsa {

// Brings the database's schema up to kHistorySchemaVersion, each step in a transaction that other
// programs opening the same history at the same time wait for. A failure with contentFault: the
// database is damaged or of a newer version, and must not be written into.
Outcome MigrateHistorySchema(QSqlDatabase db, bool local);

// The schema version a database holds: 0 for an empty one.
int HistorySchemaVersion(const QSqlDatabase &db);

// Before the local file is opened: creates it readable by its owner alone, or, when it exists but is
// damaged or newer, moves it aside (its notice appended). A failure when it can be neither used nor
// moved.
Outcome PrepareLocalHistoryFile(const QString &path, QStringList &notices);

// Moves the file (and its WAL and shared-memory companions) to a dated name beside it that no other
// file has; returns the notice for the user.
QString MoveHistoryFileAside(const QString &path, const QString &reason);

} // namespace orsa
