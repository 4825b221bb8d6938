// A program that writes COUNT entries into the history at PATH, one transaction each, and prints
// each entry's id once its write has returned: the tests run several at once, and kill one in the
// middle of its writes. With `lock` instead of COUNT and a prefix it holds an exclusive transaction
// on the file instead, says "locked" once it has it, and lets go when its standard input ends: another
// program that keeps the history busy for longer than any writer waits.

#include "HistoryTestEntries.h"

#include "history/HistoryStore.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[2] == QLatin1String("lock")) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db.setDatabaseName(args[1]);
        QSqlQuery query(db);
        if (!db.open() || !query.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
            std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
            return 1;
        }
        std::printf("locked\n");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        query.exec(QStringLiteral("ROLLBACK"));
        return 0;
    }
    if (args.size() != 4)
        return 2;
    auto opened = orsa::HistoryStore::Open({args[1], QString()});
    if (!opened) {
        std::fprintf(stderr, "%s\n", qPrintable(opened.error));
        return 1;
    }
    const int count = args[2].toInt();
    for (int i = 0; i < count; ++i) {
        orsa::HistoryEntry entry =
            TestEntry(args[3] + QString::number(i), QDateTime::currentDateTimeUtc(), 1000 + i % 7,
                      orsa::ChangeOperation::Settings, QStringLiteral("W"));
        entry.change.changes = {{QStringLiteral("speed"), QStringLiteral("19200"), QStringLiteral("38400")}};
        const orsa::Outcome saved = opened.value->append(entry);
        if (!saved) {
            std::fprintf(stderr, "%s\n", qPrintable(saved.error));
            return 1;
        }
        std::printf("%s\n", qPrintable(entry.id));
        std::fflush(stdout);
    }
    return 0;
}
