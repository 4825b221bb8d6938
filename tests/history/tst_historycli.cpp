// orsa-cli's service history end to end, against the simulator: the entry each changing command
// leaves (values before and after, the result), a profile applied in part, four ports written at
// once, a history that cannot be written, and a profile of an entry put on another sensor.

#include "../cli/SimProcess.h"

#include "tests/support/FirmwareImages.h"
#include "tests/support/PdfText.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kSerial = QStringLiteral("1903017"); // the simulated sensor's

// A firmware file of 66 blocks, version 4.1.7 of 5 May 2019, with its right checksum.
QByteArray firmwareFile() {
    // The pattern file supplies the body and the last 64 bytes are treated as a trailer, so t is
    // the trailer's offset. The order below is fixed: the version and date bytes go in first, then
    // the checksum is taken over them and stored, since a later change to a covered byte would
    // leave the checksum stale.
    QByteArray file = orsa::testing::patternFirmwareFile(66, 29, 5);
    const qsizetype t = file.size() - 64;
    // 0xA5 needs the cast because it does not fit a signed char, and a braced list refuses a
    // narrowing conversion. commandLeavesItsEntry expects the version and date set here back as
    // "4.1.7 - 20190505", so the two change together.
    const char trailer[] = {4, 1, 7, 0, char(0xA5), 0x26};
    std::copy(std::begin(trailer), std::end(trailer), file.begin() + t);
    // The sum covers the first t + 5 bytes, that is the whole body and the trailer up to the byte
    // at offset t + 4.
    const uint16_t crc =
        orsa::Crc16Modbus(reinterpret_cast<const uint8_t *>(file.constData()), std::size_t(t + 5));
    // Stored low byte first: a sum of 0x1234 would be written as 0x34 at t + 6 and 0x12 at t + 7.
    file[t + 6] = static_cast<char>(crc);
    file[t + 7] = static_cast<char>(crc >> 8);
    return file;
}

} // namespace

// Each test drives the real orsa-cli against simulated sensors and then reads the history back
// through orsa-cli as well, so both the writing and the listing are under test. The history lives
// in a temporary folder that init() renews, which is why the tests can count entries exactly and
// do not depend on the order they run in.
class TestHistoryCli : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and before each row of a data-driven one.
    // Assigning the new folder destroys the old one with the history in it, so no row sees the
    // entries of the row before.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    void commandLeavesItsEntry_data();
    void commandLeavesItsEntry();
    void partlyAppliedProfileIsPartlyDone();
    void fourPortsAtOnceKeepEveryEntry_data();
    void fourPortsAtOnceKeepEveryEntry();
    void unsavedEntryIsToldAndExitStays();
    void lockedHistoryDoesNotHoldTheSensor();
    void readingRecordsNothing();
    void profileOfEntryMakesAnotherSensorEqual();
    void listFilters_data();
    void listFilters();
    void engineerAndServer_data();
    void engineerAndServer();
    void passportSignedByTheEngineer_data();
    void passportSignedByTheEngineer();

private:
    // Moves the data folder, and the history with it, into the test's own folder. Without it the
    // runs would write into the history of whoever runs the tests.
    QMap<QString, QString> environment() const {
        return {{QStringLiteral("XDG_DATA_HOME"), m_dir->filePath(QStringLiteral("data"))}};
    }
    // The engineer is named before the other arguments, so every run through this helper records
    // under the same name. Tests about where the name comes from call RunCli directly, because
    // this option would decide the matter for them.
    CliRun cli(const QStringList &args) const {
        return RunCli(QStringList{QStringLiteral("--engineer"), QStringLiteral("Иванов")} + args, {},
                      m_dir->path(), CliStdout::Read, environment());
    }
    // The history, newest first.
    QJsonArray entries(const QStringList &filter = {}) const {
        // The newest-first order is what callers rely on when they take at(0) for the command that
        // has just run. If the listing fails, its error text is shown as a warning and the output,
        // if it is not JSON, becomes an empty array, so the caller's check of the size or of the
        // first entry is what reports it.
        const CliRun run =
            cli(QStringList{QStringLiteral("history"), QStringLiteral("list"), QStringLiteral("--json")} +
                filter);
        if (run.exitCode != 0)
            qWarning() << run.err;
        return QJsonDocument::fromJson(run.out.toUtf8()).object().value(QStringLiteral("entries")).toArray();
    }
    // An existing file of that name is replaced. The content is flushed when `out` goes out of
    // scope, so a program started with the returned path finds it complete.
    QString file(const QString &name, const QByteArray &content) const {
        const QString path = m_dir->filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(content);
        return path;
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Flattens an entry's changes into strings that can be compared in one step: speed going from
// 19200 to 38400 becomes "speed:19200:38400". A value that is missing, or is not a JSON string,
// comes out empty, so "calibration::empty" is a change with no value before. The order of the
// entry is kept, not sorted.
static QStringList changesOf(const QJsonObject &entry) {
    QStringList changes;
    for (const auto &value : entry.value(QStringLiteral("changes")).toArray()) {
        const QJsonObject change = value.toObject();
        changes << QStringLiteral("%1:%2:%3")
                       .arg(change.value(QStringLiteral("key")).toString(),
                            change.value(QStringLiteral("before")).toString(),
                            change.value(QStringLiteral("after")).toString());
    }
    return changes;
}

// The expected values before each change are the simulated sensor's starting settings (speed
// 19200, outMode 0, outInterval 1, filter 15, freqMax 2000, pull-up off), so a change of those
// defaults has to be followed here. TABLE, FIRMWARE and PROFILE are placeholders that the test
// replaces with files it writes.
void TestHistoryCli::commandLeavesItsEntry_data() {
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("changes"); // key:before:after, in the order written
    QTest::addColumn<int>("tableRows");       // -1: no table in the entry
    QTest::newRow("speed") << QStringList{"set", "speed=38400"} << 0 << "settings"
                           << "done" << QStringList{"speed:19200:38400"} << -1;
    // The changes are compared in order, and the entry lists the interval before the mode although
    // the command names the mode first.
    QTest::newRow("two settings, one entry") << QStringList{"set", "mode=1", "interval=5"} << 0 << "settings"
                                             << "done" << QStringList{"outInterval:1:5", "outMode:0:1"} << -1;
    QTest::newRow("averaging and frequency maximum")
        << QStringList{"set", "filter=20", "freqmax=1800"} << 0 << "settings"
        << "done" << QStringList{"filter:15:20", "freqMax:2000:1800"} << -1;
    QTest::newRow("pull-up") << QStringList{"set", "pullup=on"} << 0 << "settings"
                             << "done" << QStringList{"pullUp:0:1"} << -1;
    QTest::newRow("address") << QStringList{"set", "address=7"} << 0 << "address"
                             << "done" << QStringList{"address:1:7"} << -1;
    // A refused command leaves an entry too: it names the operation and the result but lists no
    // change, since nothing was written.
    QTest::newRow("wrong password") << QStringList{"--password", "9999", "set", "mode=2"} << 1 << "settings"
                                    << "refused" << QStringList{} << -1;
    QTest::newRow("calibration empty") << QStringList{"calibrate", "empty"} << 0 << "calibration"
                                       << "done" << QStringList{"calibration::empty"} << -1;
    QTest::newRow("manual calibration")
        << QStringList{"calibrate-manual", "full", "85000"} << 0 << "manual-calibration"
        << "done" << QStringList{"freqFull:80000:85000"} << -1;
    // Three rows, one for each line of the t.csv the test writes in place of TABLE. The rows go
    // into the entry's table and not into its changes.
    QTest::newRow("tare write") << QStringList{"tare", "write", "TABLE"} << 0 << "tare-write"
                                << "done" << QStringList{} << 3;
    // Zero is not the same as -1: the entry must carry a table, and that table must be empty.
    QTest::newRow("tare clear") << QStringList{"tare", "clear"} << 0 << "tare-clear"
                                << "done" << QStringList{} << 0;
    QTest::newRow("tare use") << QStringList{"tare", "use", "on"} << 0 << "tare-use"
                              << "done" << QStringList{"useTable::1"} << -1;
    // The entry tells that the password was changed and leaves both values empty, hence the two
    // bare colons.
    QTest::newRow("password change, never the password")
        << QStringList{"password", "change", "4321"} << 0 << "password"
        << "done" << QStringList{"password::"} << -1;
    QTest::newRow("master reset") << QStringList{"password", "master-reset", "1234"} << 0 << "master-reset"
                                  << "done" << QStringList{"password::"} << -1;
    QTest::newRow("wrong master password")
        << QStringList{"password", "master-reset", "9999"} << 1 << "master-reset"
        << "refused" << QStringList{} << -1;
    QTest::newRow("restart") << QStringList{"restart"} << 0 << "restart"
                             << "done" << QStringList{} << -1;
    QTest::newRow("factory reset") << QStringList{"factory-reset"} << 0 << "factory-reset"
                                   << "done" << QStringList{} << -1;
    // The new number appears only as the value after. The entry itself stays filed under the old
    // number, which the test checks with kSerial for this row as for the others.
    QTest::newRow("serial number") << QStringList{"serial-number", "777"} << 0 << "serial-number"
                                   << "done" << QStringList{"serialNumber:1903017:777"} << -1;
    QTest::newRow("delta") << QStringList{"delta", "33"} << 0 << "delta"
                           << "done" << QStringList{"delta:20:33"} << -1;
    // The arguments come in the order 5000, 600, 4400, but the entry joins them as 5000/4400/600,
    // with the last two exchanged. There is no value before.
    QTest::newRow("analog output") << QStringList{"analog", "5000", "600", "4400"} << 0 << "analog"
                                   << "done" << QStringList{"analog::5000/4400/600"} << -1;
    // The profile names six settings, but only the speed and the output mode differ from what the
    // sensor holds, so only these two are listed. The two rows are the profile's own table.
    QTest::newRow("profile apply") << QStringList{"profile", "apply", "PROFILE"} << 0 << "profile-apply"
                                   << "done" << QStringList{"speed:19200:57600", "outMode:0:2"} << 2;
    // A firmware update lists no changes; its details are in a separate object that the test
    // checks at its end.
    QTest::newRow("firmware") << QStringList{"firmware", "FIRMWARE"} << 0 << "firmware"
                              << "done" << QStringList{} << -1;
}

void TestHistoryCli::commandLeavesItsEntry() {
    QFETCH(QStringList, command);
    QFETCH(int, exitCode);
    QFETCH(QString, operation);
    QFETCH(QString, result);
    QFETCH(QStringList, changes);
    QFETCH(int, tableRows);
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--sensor"), QStringLiteral("1")}));
    const QByteArray firmware = firmwareFile();
    // The words are replaced in the fetched copy of the command, so the row itself keeps its
    // placeholder. The files are made here and not in the data function because the folder of
    // init() is a new one for each row.
    for (QString &word : command) {
        if (word == QLatin1String("TABLE"))
            word = file(QStringLiteral("t.csv"), "0;30\n100;2000\n200;4000\n");
        else if (word == QLatin1String("FIRMWARE"))
            word = file(QStringLiteral("new.bin"), firmware);
        else if (word == QLatin1String("PROFILE"))
            word = file(QStringLiteral("p.json"),
                        R"({"format": "orsa-sensor-profile", "version": 1, "settings": {"speed": 57600,
                           "outMode": 2, "outInterval": 1, "filter": 15, "freqMax": 2000, "pullUp": false},
                           "table": [[0, 30], [500, 4000]]})");
    }
    const CliRun run = cli(QStringList{QStringLiteral("--port"), sim.link()} + command);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
    // The command's exit status does not show a failed save, as unsavedEntryIsToldAndExitStays
    // checks, so the message on standard error has to be looked for as well.
    QVERIFY2(!run.err.contains(QStringLiteral("не сохранена")), qPrintable(run.err));
    const QJsonArray all = entries();
    // The day's snapshot first, then the command's own entry.
    QCOMPARE(all.size(), 2);
    // The listing is newest first, so the snapshot, written before the command's entry, is the
    // last of the two.
    const QJsonObject snapshot = all.at(1).toObject();
    QCOMPARE(snapshot.value(QStringLiteral("operation")).toString(), QStringLiteral("snapshot"));
    // The snapshot holds the state before the command: even in the rows that change the speed it
    // shows 19200. Its values have nothing before them, hence the empty middle part.
    QVERIFY(changesOf(snapshot).contains(QStringLiteral("speed::19200")));
    const QJsonObject entry = all.at(0).toObject();
    QCOMPARE(entry.value(QStringLiteral("operation")).toString(), operation);
    QCOMPARE(entry.value(QStringLiteral("result")).toString(), result);
    QCOMPARE(changesOf(entry), changes);
    // Checks presence both ways: a row with -1 fails if a table turns up, and a row with 0 fails
    // if it is left out.
    QCOMPARE(entry.contains(QStringLiteral("table")), tableRows >= 0);
    if (tableRows >= 0)
        QCOMPARE(entry.value(QStringLiteral("table")).toArray().size(), tableRows);
    QCOMPARE(entry.value(QStringLiteral("serialNumber")).toInteger(), kSerial.toLongLong());
    QCOMPARE(entry.value(QStringLiteral("engineer")).toString(), QStringLiteral("Иванов"));
    QCOMPARE(entry.value(QStringLiteral("program")).toString(), QStringLiteral("orsa-cli"));
    QCOMPARE(entry.value(QStringLiteral("port")).toString(), sim.link());
    // This is the version the sensor had when the command began. It holds for the firmware row
    // too, where the new version is found only in versionAfter.
    QCOMPARE(entry.value(QStringLiteral("firmware")).toString(), QStringLiteral("3.2.17"));
    QVERIFY(!entry.value(QStringLiteral("pc")).toString().isEmpty());
    // No password, old or new, anywhere in the history (the ids and the PC's hexadecimal aside, which
    // may hold any four digits).
    QJsonArray withoutIds;
    // Works on copies of the entries, so `entry` and `all` stay whole for the checks that follow.
    for (const auto &value : all) {
        QJsonObject object = value.toObject();
        object.remove(QStringLiteral("id"));
        object.remove(QStringLiteral("pc"));
        withoutIds.append(object);
    }
    const QString text = QString::fromUtf8(QJsonDocument(withoutIds).toJson());
    // The search is for bare digits in the whole text, so a new row whose settings, table or
    // serial number contain one of these three runs of digits would fail here without any password
    // being recorded.
    for (const char *password : {"4321", "1234", "9999"})
        QVERIFY2(!text.contains(QLatin1String(password)), password);
    if (operation == QLatin1String("firmware")) {
        const QJsonObject fw = entry.value(QStringLiteral("firmwareFile")).toObject();
        QCOMPARE(fw.value(QStringLiteral("name")).toString(), QStringLiteral("new.bin"));
        QCOMPARE(fw.value(QStringLiteral("size")).toInteger(), firmware.size());
        // The hash is of the complete file as handed to orsa-cli, trailer included, so the entry
        // identifies the exact file that was used.
        QCOMPARE(fw.value(QStringLiteral("sha256")).toString(),
                 QString::fromLatin1(QCryptographicHash::hash(firmware, QCryptographicHash::Sha256).toHex()));
        QCOMPARE(fw.value(QStringLiteral("versionBefore")).toString(), QStringLiteral("3.2.17"));
        QCOMPARE(fw.value(QStringLiteral("versionAfter")).toString(), QStringLiteral("4.1.7 - 20190505"));
    }
}

// The table's commit refused after the settings went in: partly done, with the settings written.
void TestHistoryCli::partlyAppliedProfileIsPartlyDone() {
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--sensor"), QStringLiteral("1")}));
    // The refusal has to be set up before the profile is applied, and the simulator must confirm
    // it; otherwise the whole profile would go in and the result would be "done".
    QCOMPARE(sim.control(QStringLiteral("refuse 143 1")), QStringLiteral("OK"));
    const QString profile =
        file(QStringLiteral("p.json"),
             R"({"format": "orsa-sensor-profile", "version": 1, "settings": {"speed": 19200,
                                    "outMode": 1, "outInterval": 3, "filter": 15, "freqMax": 2000, "pullUp": false},
                                    "table": [[0, 30], [500, 4000]]})");
    const CliRun run = cli(
        {QStringLiteral("--port"), sim.link(), QStringLiteral("profile"), QStringLiteral("apply"), profile});
    // Partly done counts as a failure for the caller of the program, even though some settings
    // have been written.
    QCOMPARE(run.exitCode, 1);
    const QJsonObject entry = entries().at(0).toObject();
    QCOMPARE(entry.value(QStringLiteral("operation")).toString(), QStringLiteral("profile-apply"));
    QCOMPARE(entry.value(QStringLiteral("result")).toString(), QStringLiteral("partial"));
    // Only the interval and the mode differ from the sensor's starting values (1 to 3 and 0 to 1);
    // the other settings in the profile match what it already holds and are not listed.
    QCOMPARE(changesOf(entry), (QStringList{"outInterval:1:3", "outMode:0:1"}));
    // The table was not committed, so the entry must not claim one.
    QVERIFY(!entry.contains(QStringLiteral("table")));
}

// A bench of four adapters: four sensors changed at once, by one run on four ports (a thread each)
// or by four orsa-cli processes side by side, three times over; every change is in the one history.
void TestHistoryCli::fourPortsAtOnceKeepEveryEntry_data() {
    QTest::addColumn<bool>("processes");
    QTest::newRow("one run, four ports") << false;
    QTest::newRow("four processes at once") << true;
}

void TestHistoryCli::fourPortsAtOnceKeepEveryEntry() {
    QFETCH(bool, processes);
    // The simulators have to outlive the rounds, because their port names are needed again when
    // the expected entries are put together.
    std::vector<std::unique_ptr<SimProcess>> sims;
    QStringList ports;
    for (int i = 0; i < 4; ++i) {
        sims.push_back(std::make_unique<SimProcess>());
        QVERIFY(sims.back()->start({QStringLiteral("--sensor"), QStringLiteral("1")}));
        // The simulated sensors start out alike, so each gets a number of its own, 5000 to 5003.
        // That lets the entries be told apart and gives each sensor its own snapshot.
        QCOMPARE(sims.back()->control(QStringLiteral("set 1 serial %1").arg(5000 + i)), QStringLiteral("OK"));
        ports << QStringLiteral("--port") << sims.back()->link();
    }
    // The parallel runs are started without the cli() helper, which returns only when its run is
    // over. They therefore need the same data folder set by hand, or they would write to another
    // history, and Russian output in UTF-8, or the search for the message about an unsaved entry
    // would find nothing whatever happened.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir->filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        // The interval goes 9, 8, 7 over the rounds, starting from the sensor's own 1. Each round
        // thus makes a real change, and its value before shows that it followed the previous
        // round.
        const QStringList command{QStringLiteral("set"), QStringLiteral("interval=%1").arg(9 - round)};
        if (!processes) {
            const CliRun run = cli(ports + command);
            QVERIFY2(run.exitCode == 0, qPrintable(run.err));
            QVERIFY2(!run.err.contains(QStringLiteral("не сохранена")), qPrintable(run.err));
            continue;
        }
        std::vector<std::unique_ptr<QProcess>> runs;
        // All four are started before any of them is waited for; waiting inside this loop would
        // run them one after the other and they would never compete for the history.
        for (const auto &sim : sims) {
            runs.push_back(std::make_unique<QProcess>());
            runs.back()->setProcessEnvironment(environment);
            runs.back()->setWorkingDirectory(m_dir->path());
            runs.back()->start(BuildProgram(QStringLiteral("cli/orsa-cli")),
                               QStringList{QStringLiteral("--lang"), QStringLiteral("ru"),
                                           QStringLiteral("--port"), sim->link()} +
                                   command);
        }
        for (const auto &run : runs) {
            QVERIFY(run->waitForFinished(120000));
            const QString err = QString::fromUtf8(run->readAllStandardError());
            QVERIFY2(run->exitCode() == 0, qPrintable(err));
            QVERIFY2(!err.contains(QStringLiteral("не сохранена")), qPrintable(err));
        }
    }
    // The filter leaves out the snapshots, which are counted separately at the end.
    const QJsonArray all = entries({QStringLiteral("--operation"), QStringLiteral("settings")});
    QStringList seen;
    for (const auto &value : all) {
        const QJsonObject entry = value.toObject();
        // One line per entry with the number, port and change together, for example "5000 <port>
        // outInterval:1:9", so an entry that mixed up two sensors would not match.
        seen << QStringLiteral("%1 %2 %3")
                    .arg(entry.value(QStringLiteral("serialNumber")).toInteger())
                    .arg(entry.value(QStringLiteral("port")).toString(),
                         changesOf(entry).join(QLatin1Char(',')));
    }
    // Which of the four is saved first differs from run to run, so both lists are sorted before
    // they are compared.
    seen.sort();
    QStringList expected;
    // Three rounds of four sensors make 12 entries. The value before is 1 in round 0 and then the
    // previous round's value: round 1 gives 9 to 8, round 2 gives 8 to 7. Comparing complete lists
    // catches an entry saved twice as well as one that was lost.
    for (int round = 0; round < kRounds; ++round)
        for (int i = 0; i < 4; ++i)
            expected << QStringLiteral("%1 %2 outInterval:%3:%4")
                            .arg(5000 + i)
                            .arg(sims[std::size_t(i)]->link())
                            .arg(round == 0 ? 1 : 10 - round)
                            .arg(9 - round);
    expected.sort();
    QCOMPARE(seen, expected);
    // One snapshot per sensor, although each was changed three times: the later rounds of the day
    // add none.
    QCOMPARE(entries({QStringLiteral("--operation"), QStringLiteral("snapshot")}).size(), 4);
}

// The history's folder cannot be made: the command does its work and its exit status, and says on
// standard error that its entry was not saved.
void TestHistoryCli::unsavedEntryIsToldAndExitStays() {
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--sensor"), QStringLiteral("1")}));
    // An ordinary file takes the place of the data folder, so no folder can be created below it.
    // Unlike withdrawn write permission, this also stops a run as root.
    const QString blocker = file(QStringLiteral("data"), "a file where the data folder should be");
    const CliRun run =
        RunCli({QStringLiteral("--port"), sim.link(), QStringLiteral("set"), QStringLiteral("speed=38400")},
               {}, m_dir->path(), CliStdout::Read, {{QStringLiteral("XDG_DATA_HOME"), blocker}});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains(QStringLiteral("Запись истории обслуживания не сохранена")),
             qPrintable(run.err));
    // Asks the simulator and not the program, which proves that the setting reached the sensor
    // although its entry was lost.
    QCOMPARE(sim.state(1).value(QStringLiteral("baud")).toInt(), 38400);
}

// Another program holds the history file in an exclusive transaction for longer than a writer
// waits: the command still does its work and its exit code is its own, each entry it could not
// save is told, and the history, once free, is the same file with what it held (not moved aside).
void TestHistoryCli::lockedHistoryDoesNotHoldTheSensor() {
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--sensor"), QStringLiteral("1")}));
    const QStringList port{QStringLiteral("--port"), sim.link()};
    // Run before the lock is taken, so that the history file exists, holds entries to compare with
    // later, and already has the day's snapshot.
    QCOMPARE(cli(port + QStringList{QStringLiteral("set"), QStringLiteral("mode=1")}).exitCode, 0);
    const QJsonArray before = entries();
    QCOMPARE(before.size(), 2); // the day's snapshot and the setting
    const QString folder = m_dir->filePath(QStringLiteral("data/orsa-configurator"));
    QProcess locker;
    // The helper program is expected in the same folder as this test's executable.
    locker.start(QCoreApplication::applicationDirPath() + QStringLiteral("/history_writer"),
                 {folder + QStringLiteral("/history.sqlite"), QStringLiteral("lock")});
    QVERIFY(locker.waitForStarted());
    // The helper prints "locked" only after its exclusive transaction has begun. Going on without
    // waiting for it would let the command reach the file first and save its entry.
    QVERIFY(locker.waitForReadyRead(30000));
    QCOMPARE(locker.readLine().trimmed(), QByteArray("locked"));
    const CliRun run = cli(port + QStringList{QStringLiteral("set"), QStringLiteral("speed=38400")});
    // Closing the helper's standard input ends its reading loop; it rolls back and exits. This
    // comes after the command has finished, so the lock covers the whole run, and before the
    // history is read again, which needs the file free.
    locker.closeWriteChannel();
    QVERIFY(locker.waitForFinished(30000));
    QCOMPARE(locker.exitCode(), 0);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(sim.state(1).value(QStringLiteral("baud")).toInt(), 38400);
    QVERIFY2(run.err.contains(QStringLiteral("Запись истории обслуживания не сохранена")),
             qPrintable(run.err));
    const QJsonArray after = entries();
    // The same count and the same newest id as before: the entry that was not saved is not added
    // afterwards, and the old entries are still in place.
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.at(0).toObject().value(QStringLiteral("id")),
             before.at(0).toObject().value(QStringLiteral("id")));
    // A busy file must not be taken for a broken one. A file with "damaged" in its name would mean
    // that the history had been put aside and a new one begun.
    QCOMPARE(QDir(folder).entryList({QStringLiteral("*damaged*")}, QDir::Files), QStringList{});
}

void TestHistoryCli::readingRecordsNothing() {
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--sensor"), QStringLiteral("1")}));
    // Gives the sensor a table, so that `tare read` below has rows to read.
    QCOMPARE(sim.control(QStringLiteral("table 1 0:30 100:2000")), QStringLiteral("OK"));
    for (const QStringList &command : {QStringList{"info"}, QStringList{"live"}, QStringList{"log"},
                                       QStringList{"tare", "read", m_dir->filePath(QStringLiteral("r.csv"))}})
        QCOMPARE(cli(QStringList{QStringLiteral("--port"), sim.link()} + command).exitCode, 0);
    // Not even the day's snapshot may be there: it comes with a command that changes something,
    // not with the first contact with a sensor.
    QCOMPARE(entries().size(), 0);
}

// The configuration of a sensor as of one entry, put on a replacement: the replacement then holds
// the settings and table the first one had at that entry (not those it has now).
void TestHistoryCli::profileOfEntryMakesAnotherSensorEqual() {
    SimProcess first;
    QVERIFY(first.start({QStringLiteral("--sensor"), QStringLiteral("1")}));
    const QString table = file(QStringLiteral("t.csv"), "0;30\n250;1500\n600;3900\n");
    QCOMPARE(cli({QStringLiteral("--port"), first.link(), QStringLiteral("set"), QStringLiteral("mode=1"),
                  QStringLiteral("filter=25")})
                 .exitCode,
             0);
    QCOMPARE(
        cli({QStringLiteral("--port"), first.link(), QStringLiteral("tare"), QStringLiteral("write"), table})
            .exitCode,
        0);
    // The entry chosen is the table write, the newest at this point. It holds the table but not
    // the mode and filter set before it, so the profile has to be put together from the earlier
    // entries as well.
    const QString id = entries().at(0).toObject().value(QStringLiteral("id")).toString();
    // Changed again afterwards: the profile is of the state at the entry.
    QCOMPARE(cli({QStringLiteral("--port"), first.link(), QStringLiteral("set"), QStringLiteral("mode=2")})
                 .exitCode,
             0);
    const QString profile = m_dir->filePath(QStringLiteral("at-entry.json"));
    const CliRun made = cli({QStringLiteral("history"), QStringLiteral("profile"), id, profile});
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));

    SimProcess second;
    QVERIFY(second.start({QStringLiteral("--sensor"), QStringLiteral("1")}));
    const CliRun applied = cli({QStringLiteral("--port"), second.link(), QStringLiteral("profile"),
                                QStringLiteral("apply"), profile});
    QVERIFY2(applied.exitCode == 0, qPrintable(applied.err));
    // The expected state is the first sensor's present one with the mode put back from 2 to 1, the
    // only thing changed since the chosen entry.
    QJsonObject want = first.state(1);
    want.insert(QStringLiteral("outMode"), 1); // as at the entry
    const QJsonObject got = second.state(1);
    // Only settings and the table are compared, since these are what a profile carries over.
    for (const char *key :
         {"baud", "outMode", "outInterval", "filterTime", "freqOutMax", "pullUp", "tableRows", "table"})
        QVERIFY2(got.value(QLatin1String(key)) == want.value(QLatin1String(key)), key);
    // A key missing from both states would compare as equal above, so this makes sure that a table
    // of three rows really arrived.
    QCOMPARE(got.value(QStringLiteral("tableRows")).toInt(), 3);
}

// The test leaves three entries: the day's snapshot, a restart and a change of delta. The counts
// follow from that: 3 with no filter, 1 for the restart alone. Both date limits are counted in
// whole days, so "since today" takes in all three. Where the exit code is 2 the count is not
// looked at.
void TestHistoryCli::listFilters_data() {
    QTest::addColumn<QStringList>("filter");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("all") << QStringList{} << 3 << 0;
    QTest::newRow("serial") << QStringList{"--serial", kSerial} << 3 << 0;
    QTest::newRow("another serial") << QStringList{"--serial", "5"} << 0 << 0;
    QTest::newRow("operation") << QStringList{"--operation", "restart"} << 1 << 0;
    QTest::newRow("since today") << QStringList{"--since", QDate::currentDate().toString(Qt::ISODate)} << 3
                                 << 0;
    QTest::newRow("until yesterday") << QStringList{"--until",
                                                    QDate::currentDate().addDays(-1).toString(Qt::ISODate)}
                                     << 0 << 0;
    QTest::newRow("bad date") << QStringList{"--since", "yesterday"} << 0 << 2;
    QTest::newRow("bad operation") << QStringList{"--operation", "dance"} << 0 << 2;
}

// Runs each filter twice, through the JSON listing and through the CSV export, and expects the
// same exit code and the same number of entries from both.
void TestHistoryCli::listFilters() {
    QFETCH(QStringList, filter);
    QFETCH(int, count);
    QFETCH(int, exitCode);
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--sensor"), QStringLiteral("1")}));
    QCOMPARE(cli({QStringLiteral("--port"), sim.link(), QStringLiteral("restart")}).exitCode, 0);
    QCOMPARE(
        cli({QStringLiteral("--port"), sim.link(), QStringLiteral("delta"), QStringLiteral("30")}).exitCode,
        0);
    const CliRun run = cli(
        QStringList{QStringLiteral("history"), QStringLiteral("list"), QStringLiteral("--json")} + filter);
    QCOMPARE(run.exitCode, exitCode);
    if (exitCode == 0)
        QCOMPARE(QJsonDocument::fromJson(run.out.toUtf8())
                     .object()
                     .value(QStringLiteral("entries"))
                     .toArray()
                     .size(),
                 count);
    // The CSV export takes the same filters.
    const QString csv = m_dir->filePath(QStringLiteral("out.csv"));
    const CliRun exported =
        cli(QStringList{QStringLiteral("history"), QStringLiteral("export"), csv} + filter);
    QCOMPARE(exported.exitCode, exitCode);
    if (exitCode == 0) {
        // This local hides the helper of the same name, which cannot be called in the rest of the
        // block.
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file has one line more than there are entries, so a filter that matches nothing
        // still gives one line. Each line ends in CR LF, and counting those pairs would go wrong
        // if a field held one itself.
        QCOMPARE(file.readAll().count("\r\n"), count + 1);
    }
}

// An empty formIni means that no Form.ini is written at all. Neither of the two server rows may
// fail the command: an address that cannot be reached and one that is not understood both lead to
// a notice, with the entries kept locally.
void TestHistoryCli::engineerAndServer_data() {
    QTest::addColumn<QByteArray>("formIni");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("engineer");
    QTest::addColumn<QString>("notice"); // a part of what standard error says; empty: nothing of it
    QTest::newRow("Form.ini's engineer")
        << QByteArray("[History]\nEngineer=Петров\n") << QStringList{} << "Петров" << QString();
    QTest::newRow("--engineer over Form.ini")
        << QByteArray("[History]\nEngineer=Петров\n") << QStringList{"--engineer", "Сидоров"} << "Сидоров"
        << QString();
    QTest::newRow("no engineer") << QByteArray() << QStringList{} << "" << QString();
    // A server that is not there: the entries stay on this PC, and the user is told so.
    QTest::newRow("Form.ini's server away")
        << QByteArray("[History]\nUrl=postgresql://bench@127.0.0.1:1/history\n") << QStringList{} << ""
        << "Сервер истории postgresql://bench@127.0.0.1:1/history недоступен";
    QTest::newRow("--history not understood") << QByteArray() << QStringList{"--history", "mysql://x"} << ""
                                              << "Адрес сервера истории не понят";
}

void TestHistoryCli::engineerAndServer() {
    QFETCH(QByteArray, formIni);
    QFETCH(QStringList, options);
    QFETCH(QString, engineer);
    QFETCH(QString, notice);
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--sensor"), QStringLiteral("1")}));
    if (!formIni.isEmpty())
        file(QStringLiteral("Form.ini"), formIni);
    // Calls RunCli directly, because cli() would add an engineer and hide the one from Form.ini or
    // the missing one.
    const CliRun run =
        RunCli(options + QStringList{QStringLiteral("--port"), sim.link(), QStringLiteral("restart")}, {},
               m_dir->path(), CliStdout::Read, environment());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // The word is cut short so that it matches whatever its case ending: with no notice expected,
    // standard error may not mention the history at all.
    if (notice.isEmpty())
        QVERIFY2(!run.err.contains(QStringLiteral("истори")), qPrintable(run.err));
    else
        QVERIFY2(run.err.contains(notice), qPrintable(run.err));
    const QJsonArray all = entries();
    // The snapshot and the restart are there in every row, also when the server is away or its
    // address is not understood.
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(0).toObject().value(QStringLiteral("engineer")).toString(), engineer);
}

// The passport's engineer, unless the command names one, is the one the history records under.
void TestHistoryCli::passportSignedByTheEngineer_data() {
    QTest::addColumn<QByteArray>("formIni");
    QTest::addColumn<QStringList>("before"); // options before the command
    QTest::addColumn<QStringList>("after");  // the passport's own options
    QTest::addColumn<QString>("signer");
    QTest::newRow("--engineer") << QByteArray() << QStringList{"--engineer", "Кузнецов"} << QStringList{}
                                << "Кузнецов";
    QTest::newRow("Form.ini") << QByteArray("[History]\nEngineer=Смирнова\n") << QStringList{}
                              << QStringList{} << "Смирнова";
    QTest::newRow("the passport's own")
        << QByteArray("[History]\nEngineer=Смирнова\n") << QStringList{"--engineer", "Кузнецов"}
        << QStringList{"--engineer", "Орлов"} << "Орлов";
}

void TestHistoryCli::passportSignedByTheEngineer() {
    QFETCH(QByteArray, formIni);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QString, signer);
    // The check needs the text of the PDF, so without the tool the row is skipped before a
    // simulator is started.
    if (!orsa::testing::pdfToolAvailable())
        QSKIP("pdftotext (poppler-utils) is not installed");
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--sensor"), QStringLiteral("1")}));
    if (!formIni.isEmpty())
        file(QStringLiteral("Form.ini"), formIni);
    const QString pdf = m_dir->filePath(QStringLiteral("p.pdf"));
    const CliRun run = RunCli(
        before + QStringList{QStringLiteral("--port"), sim.link(), QStringLiteral("passport"), pdf} + after,
        {}, m_dir->path(), CliStdout::Read, environment());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QString text = orsa::testing::pdfText(pdf);
    QVERIFY2(text.contains(signer), qPrintable(text));
    // The signer alone would not be enough: a passport that printed the overruled name as well
    // would pass the check above, so the other names have to be absent.
    for (const QString &other :
         {QStringLiteral("Кузнецов"), QStringLiteral("Смирнова"), QStringLiteral("Орлов")})
        QVERIFY2(other == signer || !text.contains(other), qPrintable(other));
}

// A main function with a QCoreApplication and no GUI, so the test runs without a display; the
// application object is also what the path to the locking helper is taken from.
QTEST_GUILESS_MAIN(TestHistoryCli)
#include "tst_historycli.moc"
