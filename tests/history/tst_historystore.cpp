// The service history's store on its local SQLite file: filters, ids, the schema's migration from
// an old file, files that cannot be used, several writers at once and a writer killed mid-write;
// and the profile replayed from a sensor's entries.

#include "HistoryTestEntries.h"

#include "history/HistoryProfile.h"
#include "history/HistorySchema.h"
#include "history/HistoryStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace orsa;

namespace {

// Gives the open store, or null after logging the error, so each caller that goes on to use the
// store checks the pointer first.
std::unique_ptr<HistoryStore> openAt(const QString &path, QStringList *notices = nullptr) {
    Loaded<std::unique_ptr<HistoryStore>> opened = HistoryStore::Open({path, QString()});
    if (!opened)
        qWarning() << opened.error;
    // The notices are read before the return moves the store out, because opened.value is empty
    // after that. When opening fails, the caller's list stays as it was.
    if (opened && notices)
        *notices = opened.value->notices();
    return opened ? std::move(opened.value) : nullptr;
}

// Keeps the order of the entries, so comparing the result with an expected list checks the sorting
// as well as the selection.
QStringList idsOf(const QList<HistoryEntry> &entries) {
    QStringList ids;
    for (const HistoryEntry &entry : entries)
        ids << entry.id;
    return ids;
}

// The helper program has to lie in the same folder as this test. It is started with the history's
// path, a number of entries and a prefix for their ids, and its output is read as one id per line.
QString writerProgram() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/history_writer");
}

} // namespace

class TestHistoryStore : public QObject {
    Q_OBJECT

private slots:
    // A history of its own for every case and row.
    void init() {
        // Qt Test calls this before each test and each data row. Replacing the pointer destroys
        // the former QTemporaryDir, which removes its folder with the history in it.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void filterSelects_data();
    void filterSelects();
    void entryByIdWhole();
    void sameIdSavedOnce();
    void fileIsOwnersOnly();
    void versionOneFileMigrated();
    void unusableFileMovedAside_data();
    void unusableFileMovedAside();
    void writersAtOnceKeepEveryEntry();
    void killedWriterLeavesCommittedEntries();
    void profileReplayed_data();
    void profileReplayed();
    void csvQuotesFields();

private:
    // The folder "h" is not there in a fresh temporary directory. Tests that open a store straight
    // away thus need Open to create it, while tests that first place a file of their own call
    // mkpath.
    QString path() const { return m_dir->filePath(QStringLiteral("h/history.sqlite")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Entries a..e: two sensors, two engineers, two vehicles, three days, three operations.
void TestHistoryStore::filterSelects_data() {
    QTest::addColumn<HistoryFilter>("filter");
    QTest::addColumn<QStringList>("expected"); // newest first
    // The same instant is built again in filterSelects for the entries, so both must change
    // together or the time rows no longer line up.
    const QDateTime day1 = QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);
    HistoryFilter all;
    QTest::newRow("everything, newest first") << all << QStringList{"e", "d", "c", "b", "a"};
    HistoryFilter serial;
    serial.serialNumber = 111;
    QTest::newRow("serial number") << serial << QStringList{"d", "b", "a"};
    HistoryFilter engineer;
    // Matches "Иванов" of entry a and "ИВАНОВ" of entry c. SQLite's own LIKE folds case for ASCII
    // letters only, so it would not be enough here.
    engineer.engineer = QStringLiteral("иВАН"); // part of "Иванов", case aside
    QTest::newRow("engineer, Cyrillic case aside") << engineer << QStringList{"c", "a"};
    HistoryFilter vehicle;
    vehicle.vehicle = QStringLiteral("а123");
    // Only entry b was recorded with the truck; its sensor's whole history is shown.
    QTest::newRow("vehicle finds the sensor's entries") << vehicle << QStringList{"d", "b", "a"};
    HistoryFilter tank;
    // Finds "Left" of entry c and "left tank" of entry e: part of the name is enough, and case
    // does not count.
    tank.tank = QStringLiteral("left");
    QTest::newRow("tank") << tank << QStringList{"e", "c"};
    HistoryFilter since;
    // This is exactly the time of entry c, so c is in the result only if the bound itself counts.
    since.since = day1.addDays(1);
    QTest::newRow("since, inclusive") << since << QStringList{"e", "d", "c"};
    HistoryFilter range;
    // Both bounds are the time of entry c. Were either one exclusive, the result would be empty.
    range.since = day1.addDays(1);
    range.until = day1.addDays(1);
    QTest::newRow("one instant") << range << QStringList{"c"};
    HistoryFilter operation;
    operation.operation = ChangeOperation::TareWrite;
    QTest::newRow("operation") << operation << QStringList{"d", "b"};
    HistoryFilter combined;
    // Serial number and operation together leave d and b. The limit of 1 must then keep the newer,
    // d, so it has to apply after the sorting.
    combined.serialNumber = 111;
    combined.operation = ChangeOperation::TareWrite;
    combined.limit = 1;
    QTest::newRow("combined with a limit") << combined << QStringList{"d"};
    HistoryFilter wildcard;
    // Only "100% Smith" of entry e has this character. Taken as a LIKE wildcard it would match all
    // five entries.
    wildcard.engineer = QStringLiteral("%");
    QTest::newRow("a wildcard is a plain character") << wildcard << QStringList{"e"};
    HistoryFilter injection;
    // No engineer's name contains this text, so the query has to succeed and find nothing.
    injection.engineer = QStringLiteral("' OR 1=1 --");
    QTest::newRow("quotes are a plain text") << injection << QStringList{};
}

void TestHistoryStore::filterSelects() {
    QFETCH(HistoryFilter, filter);
    QFETCH(QStringList, expected);
    auto store = openAt(path());
    QVERIFY(store);
    const QDateTime day1 = QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);
    // Appended oldest first, while the expected lists are newest first, so the order has to come
    // from the query. Entry e is one second later than d, which leaves no tie between them.
    QList<HistoryEntry> entries{
        TestEntry("a", day1, 111, ChangeOperation::Settings, QStringLiteral("Иванов")),
        TestEntry("b", day1.addSecs(60), 111, ChangeOperation::TareWrite, QStringLiteral("Петров")),
        TestEntry("c", day1.addDays(1), 222, ChangeOperation::Settings, QStringLiteral("ИВАНОВ")),
        TestEntry("d", day1.addDays(2), 111, ChangeOperation::TareWrite, QStringLiteral("Петров")),
        TestEntry("e", day1.addDays(2).addSecs(1), 222, ChangeOperation::Address,
                  QStringLiteral("100% Smith")),
    };
    entries[1].vehicle = QStringLiteral("А123ВС");
    entries[2].tank = QStringLiteral("Left");
    entries[4].tank = QStringLiteral("left tank");
    for (const HistoryEntry &entry : entries)
        QVERIFY(store->append(entry));
    const Loaded<QList<HistoryEntry>> found = store->query(filter);
    // Tells a failed query from one that found nothing, which matters for the row that expects an
    // empty list.
    QVERIFY2(found, qPrintable(found.error));
    QCOMPARE(idsOf(*found), expected);
}

void TestHistoryStore::entryByIdWhole() {
    auto store = openAt(path());
    QVERIFY(store);
    HistoryEntry entry =
        TestEntry("whole", QDateTime::currentDateTimeUtc(), 77, ChangeOperation::Firmware, "Сидоров");
    // Fills the nested parts too, the changed values, the table and the firmware, so that one lost
    // on the way through the file shows up in the comparison below.
    entry.change.result = ChangeResult::Partial;
    entry.change.changes = {{QStringLiteral("speed"), QStringLiteral("19200"), QStringLiteral("38400")}};
    entry.change.hasTable = true;
    entry.change.table = {{0, 30}, {50, 2000}};
    entry.change.firmware =
        FirmwareChange{QStringLiteral("fw.bin"), 40960, "ab12", QStringLiteral("3.2.17"), {}};
    entry.change.detail = QStringLiteral("передано блоков: 3 из 64");
    entry.vehicle = QStringLiteral("КамАЗ");
    QVERIFY(store->append(entry));
    const Loaded<HistoryEntry> read = store->entry(QStringLiteral("whole"));
    QVERIFY2(read, qPrintable(read.error));
    // Comparing the JSON forms covers each field HistoryEntryToJson writes, and a mismatch prints
    // both texts.
    QCOMPARE(HistoryEntryToJson(*read), HistoryEntryToJson(entry));
    // An unknown id must give a failed result, not an empty entry.
    QVERIFY(!store->entry(QStringLiteral("none")));
}

void TestHistoryStore::sameIdSavedOnce() {
    auto store = openAt(path());
    QVERIFY(store);
    const HistoryEntry entry =
        TestEntry("once", QDateTime::currentDateTimeUtc(), 5, ChangeOperation::Restart, "A");
    QVERIFY(store->append(entry));
    // Repeating an append must report success and still add no second row, so a caller may repeat
    // one whose outcome it does not know.
    QVERIFY(store->append(entry));
    QCOMPARE(store->query({})->size(), 1);
}

void TestHistoryStore::fileIsOwnersOnly() {
#ifdef Q_OS_WIN
    QSKIP("Windows keeps a file's access in its ACL, which the user's profile folder already limits");
#endif
    auto store = openAt(path());
    QVERIFY(store);
    // The append gives the write-ahead log something to hold. The store stays open during the
    // checks because SQLite removes the "-wal" file when the last connection closes normally.
    QVERIFY(store->append(TestEntry("x", QDateTime::currentDateTimeUtc(), 5, ChangeOperation::Restart, "A")));
    // The file and its write-ahead log: read and written by their owner, by no one else.
    constexpr auto kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                             QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    for (const QString &file : {path(), path() + QStringLiteral("-wal")}) {
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        QCOMPARE(QFile::permissions(file) & kOthers, QFileDevice::Permissions());
        // Tests the two owner flags instead of the whole value, since Qt may also report the
        // current user's rights as separate flags.
        QVERIFY(QFile::permissions(file).testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
}

void TestHistoryStore::versionOneFileMigrated() {
    // QFile::copy does not create missing folders.
    QDir().mkpath(QFileInfo(path()).absolutePath());
    QVERIFY(QFile::copy(QStringLiteral(ORSA_HISTORY_FIXTURES "/history-v1.sqlite"), path()));
    // QFile::copy carries the source's permissions over, so a fixture checked out read-only would
    // otherwise give a file that cannot be migrated.
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QStringList notices;
    auto store = openAt(path(), &notices);
    QVERIFY(store);
    // A migration that succeeds is silent; a notice here would mean the file was not simply taken
    // over.
    QCOMPARE(notices, QStringList());
    // Its entries are there, and findable by what the new version added (the engineer's key).
    HistoryFilter byEngineer;
    byEngineer.engineer = QStringLiteral("петров");
    const auto entries = store->query(byEngineer);
    QVERIFY2(entries, qPrintable(entries.error));
    QCOMPARE(entries->size(), 3);
    QCOMPARE(entries->first().change.operation, ChangeOperation::TareClear);
    // The replay works across the versions.
    const auto upTo = store->entriesUpTo(QStringLiteral("00000000-0000-4000-8000-000000000002"));
    QVERIFY(upTo);
    const Loaded<SensorProfile> profile = ProfileAtEntry(*upTo);
    QVERIFY2(profile, qPrintable(profile.error));
    QCOMPARE(profile->settings.speed, 38400u);
    QCOMPARE(profile->table.size(), 2);
    // New entries go in beside them, and the file now says version 2.
    QVERIFY(store->append(
        TestEntry("new", QDateTime::currentDateTimeUtc(), 4242, ChangeOperation::Restart, "B")));
    // Closes the store before a second connection opens the same file to read its version.
    store.reset();
    {
        // The handle lives in its own block because it must be gone before removeDatabase;
        // otherwise Qt warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path());
        QVERIFY(db.open());
        QCOMPARE(HistorySchemaVersion(db), kHistorySchemaVersion);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
}

void TestHistoryStore::unusableFileMovedAside_data() {
    QTest::addColumn<QByteArray>("content"); // empty: a database of a newer version
    QTest::newRow("not a database") << QByteArray("this is a text file, not a history\n").repeated(200);
    QFile fixture(QStringLiteral(ORSA_HISTORY_FIXTURES "/history-v1.sqlite"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    // The first 4096 bytes stay as they are and every seventh byte after them is overwritten
    // (4096, 4103, 4110 and so on). The file still starts like a SQLite database, so looking at
    // its header alone would not reveal the damage.
    QByteArray damaged = fixture.readAll();
    // The pages after the header overwritten: SQLite finds its tree broken.
    for (qsizetype i = 4096; i < damaged.size(); i += 7)
        damaged[i] = char(0xA5);
    QTest::newRow("damaged pages") << damaged;
    QTest::newRow("newer version") << QByteArray();
}

void TestHistoryStore::unusableFileMovedAside() {
    QFETCH(QByteArray, content);
    QDir().mkpath(QFileInfo(path()).absolutePath());
    // The newer file is made here instead of in the data function: a meta table naming schema
    // version 99, far above the version this program writes.
    if (content.isEmpty()) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
            db.setDatabaseName(path());
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO meta VALUES ('schema_version', '99')")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("newer"));
        // Read back once the connection is closed, so that content holds the file's exact bytes in
        // this case too and one comparison below serves all rows.
        QFile file(path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        content = file.readAll();
    } else {
        // The QFile closes at the end of this block, which flushes the bytes to disk before the
        // store opens the file.
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QStringList notices;
    auto store = openAt(path(), &notices);
    QVERIFY(store);
    QCOMPARE(notices.size(), 1);
    // The old file is kept whole under a dated name, which the notice gives.
    const QStringList aside =
        QFileInfo(path()).dir().entryList({QStringLiteral("history.sqlite.damaged-*")}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QVERIFY2(notices.first().contains(aside.first()), qPrintable(notices.first()));
    QFile kept(QFileInfo(path()).dir().filePath(aside.first()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // Byte for byte: trying to open the file must not have changed it before it was moved aside.
    QCOMPARE(kept.readAll(), content);
    // A new history is begun in its place.
    QVERIFY(
        store->append(TestEntry("fresh", QDateTime::currentDateTimeUtc(), 1, ChangeOperation::Restart, "A")));
    QCOMPARE(idsOf(*store->query({})), QStringList{"fresh"});
}

// Four programs write into one history at once (the window and orsa-cli processes): each waits for
// the others' transactions instead of failing, and every entry is there afterwards.
void TestHistoryStore::writersAtOnceKeepEveryEntry() {
    // The store is a temporary that is destroyed at the end of this statement, so the test holds
    // no connection while the writers run.
    QVERIFY(openAt(path())); // the file exists: the writers race on entries, not on its creation
    constexpr int kWriters = 4;
    constexpr int kEach = 60;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.push_back(std::make_unique<QProcess>());
        // All four are started before any is waited for, so that their writes overlap. The
        // prefixes "w0-" to "w3-" keep the ids of different writers apart.
        writers.back()->start(writerProgram(),
                              {path(), QString::number(kEach), QStringLiteral("w%1-").arg(w)});
    }
    QStringList written;
    for (auto &writer : writers) {
        QVERIFY(writer->waitForFinished(120000));
        QCOMPARE(writer->exitCode(), 0);
        // A Windows writer ends its lines with CR LF.
        const QStringList lines =
            QString::fromUtf8(writer->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &line : lines)
            written << line.trimmed();
    }
    QCOMPARE(written.size(), kWriters * kEach);
    auto store = openAt(path());
    // The writers interleave differently on each run, so both lists are sorted first. Comparing
    // them whole then finds missing, surplus and doubled entries alike.
    QStringList stored = idsOf(*store->query({}));
    stored.sort();
    written.sort();
    QCOMPARE(stored, written);
}

// A writer killed (kill -9) in the middle of its writes: the history opens without a notice and
// holds every entry the writer had seen committed.
void TestHistoryStore::killedWriterLeavesCommittedEntries() {
    QVERIFY(openAt(path()));
    QProcess writer;
    // So many entries that the writer is still busy when it is killed after about 200 of them.
    writer.start(writerProgram(), {path(), QStringLiteral("100000"), QStringLiteral("k-")});
    QVERIFY(writer.waitForStarted());
    QStringList committed;
    QByteArray pending;
    // Ends at 200 ids, or when the writer stays quiet for 30 seconds or exits; the check after the
    // loop tells these apart.
    while (committed.size() < 200 && writer.waitForReadyRead(30000)) {
        pending += writer.readAllStandardOutput();
        // Output arrives in chunks that need not end at a line end. From "k-7\nk-" the first id is
        // taken and "k-" waits in pending for its rest, so a half-printed id is not counted as
        // committed.
        while (pending.contains('\n')) {
            const qsizetype end = pending.indexOf('\n');
            committed << QString::fromUtf8(pending.left(end)).trimmed(); // CR LF on Windows
            pending.remove(0, end + 1);
        }
    }
    QVERIFY(committed.size() >= 200);
    writer.kill(); // SIGKILL: no handler, no flush, mid-transaction
    QVERIFY(writer.waitForFinished());
    QStringList notices;
    auto store = openAt(path(), &notices);
    QVERIFY(store);
    // Recovering from the write-ahead log is normal for SQLite and must not be reported as a
    // damaged file.
    QCOMPARE(notices, QStringList());
    const QStringList stored = idsOf(*store->query({}));
    // Checks only that the confirmed ids are there. The store may hold more, since the writer
    // could commit further entries before the kill took effect.
    for (const QString &id : committed)
        QVERIFY2(stored.contains(id), qPrintable(id));
}

void TestHistoryStore::profileReplayed_data() {
    QTest::addColumn<QList<HistoryEntry>>("entries");
    QTest::addColumn<bool>("made");
    QTest::addColumn<uint>("speed");
    QTest::addColumn<int>("rows");
    const QDateTime t = QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);
    HistoryEntry snapshot = TestSnapshot("s", t, 9, {{0, 30}, {10, 500}, {20, 900}});
    HistoryEntry speed = TestEntry("p", t.addSecs(10), 9, ChangeOperation::Settings, "A");
    speed.change.changes = {{QStringLiteral("speed"), QStringLiteral("19200"), QStringLiteral("57600")}};
    // A copy of the speed change, its time included, so only its place in the list puts it later.
    // Its new value, 9600, must not reach the profile.
    HistoryEntry refused = speed;
    refused.id = QStringLiteral("r");
    refused.change.result = ChangeResult::Refused;
    refused.change.changes = {{QStringLiteral("speed"), QStringLiteral("57600"), QStringLiteral("9600")}};
    HistoryEntry cleared = TestEntry("c", t.addSecs(20), 9, ChangeOperation::TareClear, "A");
    // With hasTable set and no rows, the entry says the table is now empty, which differs from an
    // entry that says nothing about the table.
    cleared.change.hasTable = true;
    HistoryEntry factory = TestEntry("f", t.addSecs(30), 9, ChangeOperation::FactoryReset, "A");
    QTest::newRow("snapshot alone") << QList<HistoryEntry>{snapshot} << true << 19200u << 3;
    QTest::newRow("a later write") << QList<HistoryEntry>{snapshot, speed} << true << 57600u << 3;
    QTest::newRow("a refused write changes nothing")
        << QList<HistoryEntry>{snapshot, speed, refused} << true << 57600u << 3;
    QTest::newRow("a cleared table") << QList<HistoryEntry>{snapshot, speed, cleared} << true << 57600u << 0;
    // One changed value cannot make a whole profile, so without a snapshot to start from the
    // replay has to fail.
    QTest::newRow("no snapshot before") << QList<HistoryEntry>{speed} << false << 0u << 0;
    QTest::newRow("after a factory reset nothing is known")
        << QList<HistoryEntry>{snapshot, speed, factory} << false << 0u << 0;
}

void TestHistoryStore::profileReplayed() {
    QFETCH(QList<HistoryEntry>, entries);
    QFETCH(bool, made);
    QFETCH(uint, speed);
    QFETCH(int, rows);
    const Loaded<SensorProfile> profile = ProfileAtEntry(entries);
    QCOMPARE(profile.ok, made);
    // The speed and rows of such a data row are only placeholders, and there is no profile to
    // compare them with.
    if (!made)
        return;
    QCOMPARE(profile->settings.speed, speed);
    // No entry in the data rows changes these two fields explicitly, so they must come through the
    // replay as the snapshot gave them.
    QCOMPARE(profile->settings.outMode, 1);
    QCOMPARE(profile->settings.freqOutMax, uint16_t(1500));
    QCOMPARE(profile->table.size(), rows);
    QCOMPARE(profile->serialNumber, 9u);
}

void TestHistoryStore::csvQuotesFields() {
    // The name has a comma and double quotes, both special in CSV. The field must be wrapped in
    // quotes with the inner ones doubled: O'Brien, "Jr" becomes "O'Brien, ""Jr""".
    HistoryEntry entry = TestEntry("q", QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC), 3,
                                   ChangeOperation::Settings, QStringLiteral("O'Brien, \"Jr\""));
    entry.change.changes = {{QStringLiteral("speed"), QStringLiteral("19200"), QStringLiteral("38400")}};
    const QStringList lines = QString::fromUtf8(HistoryEntriesToCsv({entry})).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 3); // header, the entry, the empty rest after the last line end
    QVERIFY2(lines[1].contains(QStringLiteral("\"O'Brien, \"\"Jr\"\"\"")), qPrintable(lines[1]));
    QVERIFY2(lines[1].contains(QStringLiteral("19200 → 38400")), qPrintable(lines[1]));
    QVERIFY(lines[1].startsWith(QStringLiteral("q,2026-12-01T09:00:00Z,")));
}

// Runs on a QCoreApplication, so no display is needed; applicationDirPath in writerProgram relies
// on that object.
QTEST_GUILESS_MAIN(TestHistoryStore)
#include "tst_historystore.moc"
