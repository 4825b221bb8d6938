// Why nothing answered, as orsa-cli tells it: against orsa-sim's faults over a pseudo-terminal, one
// plain-language line on standard error and the same text under "diagnosis" in --json.

#include "SimProcess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// Runs the command-line tool as a separate process against a simulated sensor and checks the
// explanation it gives when an exchange fails. One table-driven test takes its rows from the
// function with the _data suffix; each row starts its own simulator, may first make a successful
// run, then sets up the fault and runs the same command twice, as plain text and as JSON. A second
// test covers the opposite case, where the sensor does reply and no explanation may appear. The
// temporary directory belongs to the test object, so all runs, across rows too, are given the same
// path.
class CliDiagnosisTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_files;

    // The port option goes ahead of the caller's arguments, so a row lists only its own options
    // and the command, with the command's operands last.
    CliRun cli(const SimProcess &sim, const QStringList &args) {
        return RunCli(QStringList{QStringLiteral("--port"), sim.link()} + args, {}, m_files.path());
    }

private slots:
    void diagnosis_data() {
        // Each row must stream its values in this column order and with these types; the string
        // literal in the last place is decoded as UTF-8 into a QString.
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QStringList>("control");
        QTest::addColumn<QStringList>("before"); // a run that succeeds first
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("diagnosis");
        const QStringList one{QStringLiteral("--sensor"), QStringLiteral("3:19200")};
        const QStringList two{QStringLiteral("--sensor"), QStringLiteral("3:19200"),
                              QStringLiteral("--sensor"), QStringLiteral("5:19200")};
        const QStringList info{QStringLiteral("info")};
        QTest::newRow("silent line")
            << one << QStringList{QStringLiteral("fault silence")} << QStringList{} << info
            << "Ни одного байта в ответ на скорости 19200 бод: проверьте питание датчика, провода A и B (не "
               "перепутаны ли) и адаптер";
        QTest::newRow("silent line, search at five speeds")
            << one << QStringList{QStringLiteral("fault silence")} << QStringList{}
            << QStringList{QStringLiteral("search")}
            << "Ни одного байта в ответ на скорости 9600, 19200, 38400, 57600, 115200 бод: проверьте "
               "питание датчика, провода A и B (не перепутаны ли) и адаптер";
        // No fault is set here: the mismatch of 57600 and 9600 is enough to make the line silent,
        // and the text must name the speed that was asked, 9600.
        QTest::newRow("wrong speed: the sensor at 57600, asked at 9600")
            << QStringList{QStringLiteral("--sensor"), QStringLiteral("3:57600")} << QStringList{}
            << QStringList{}
            << QStringList{QStringLiteral("--speed"), QStringLiteral("9600"), QStringLiteral("info")}
            << "Ни одного байта в ответ на скорости 9600 бод: проверьте питание датчика, провода A и B (не "
               "перепутаны ли) и адаптер";
        // The + binds tighter than <<, so the extra simulator options join the first column
        // instead of filling the next one.
        QTest::newRow("broadcast collides")
            << two + QStringList{QStringLiteral("--broadcast"), QStringLiteral("collide")} << QStringList{}
            << QStringList{} << QStringList{QStringLiteral("search")}
            << "Ответы на общий запрос искажены на скорости 19200 бод: на ней несколько датчиков; найдите их "
               "поиском по диапазону адресов";
        // Bytes do come back here, but they are the tool's own request, so the expected text
        // differs from that of the silent line.
        QTest::newRow("echo, the sensor silent")
            << one + QStringList{QStringLiteral("--echo")} << QStringList{QStringLiteral("fault silence")}
            << QStringList{} << info
            << "Адаптер возвращает запросы (эхо), но датчик молчит: проверьте питание датчика, провода A и B "
               "и скорость";
        QTest::newRow("several sensors, info without --address")
            << two << QStringList{} << QStringList{} << info
            << "На скорости 19200 бод отвечают несколько датчиков: выберите один через --address или найдите "
               "их командой search";
        // The address is given explicitly, so the advice to choose one with --address would not
        // help; the text asks for one sensor to be readdressed instead.
        QTest::newRow("two sensors at one address")
            << QStringList{QStringLiteral("--sensor"), QStringLiteral("3:19200"), QStringLiteral("--sensor"),
                           QStringLiteral("3:19200")}
            << QStringList{} << QStringList{}
            << QStringList{QStringLiteral("--address"), QStringLiteral("3"), QStringLiteral("info")}
            << "Ответы на один адрес сталкиваются: у двух датчиков один адрес; оставьте на линии один из них "
               "и задайте ему другой адрес";
        // The earlier run moves the sensor to 57600, and info then runs without --speed; the text
        // must name both the old and the new speed.
        QTest::newRow("after set speed=, the old speed")
            << one << QStringList{} << QStringList{QStringLiteral("set"), QStringLiteral("speed=57600")}
            << info << "Скорость датчика изменена с 19200 на 57600 бод: укажите --speed 57600";
        // Only one reply to 0xB6 is dropped, yet the command must still fail, because a write is
        // not repeated after the fast exchange breaks down.
        QTest::newRow("the fast exchange fell back during a write")
            << one << QStringList{QStringLiteral("fault silence count=1 cmd=0xB6")} << QStringList{}
            << QStringList{QStringLiteral("--fast"), QStringLiteral("--turnaround"), QStringLiteral("2"),
                           QStringLiteral("set"), QStringLiteral("pullup=on")}
            << "Быстрый обмен не удался во время записи, запись не повторялась: запустите команду снова без "
               "--fast или с большим --turnaround";
    }

    void diagnosis() {
        QFETCH(QStringList, simArgs);
        QFETCH(QStringList, control);
        QFETCH(QStringList, before);
        QFETCH(QStringList, args);
        QFETCH(QString, diagnosis);
        SimProcess sim;
        QVERIFY(sim.start(simArgs));
        // This run comes before the fault is set, so it meets a working line and has to exit with
        // 0.
        if (!before.isEmpty()) {
            const CliRun first = cli(sim, before);
            QVERIFY2(first.exitCode == 0, qPrintable(first.err));
        }
        // Each run meets the fault anew (a fault of one reply is spent by the first).
        const auto disturb = [&] {
            for (const QString &line : control)
                QCOMPARE(sim.control(line), QStringLiteral("OK"));
        };
        disturb();
        const CliRun run = cli(sim, args);
        QCOMPARE(run.exitCode, 1);
        // Exactly one occurrence is required, so a repeated diagnosis fails as well as a missing
        // one, while other text on standard error is allowed.
        QCOMPARE(run.err.count(diagnosis), 1);
        disturb();
        const CliRun json = cli(sim, QStringList{QStringLiteral("--json")} + args);
        const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
        // Output that does not parse gives an empty object, whose exit reads as 0 and fails here.
        QCOMPARE(object.value(QStringLiteral("exit")).toInt(), 1);
        QCOMPARE(object.value(QStringLiteral("diagnosis")).toString(), diagnosis);
    }

    // A sensor that answers gets no diagnosis, neither a refusal.
    void noDiagnosisWhenTheSensorAnswers() {
        SimProcess sim;
        QVERIFY(sim.start({QStringLiteral("--sensor"), QStringLiteral("3:19200")}));
        const CliRun json = cli(sim, {QStringLiteral("--json"), QStringLiteral("info")});
        const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
        QCOMPARE(object.value(QStringLiteral("exit")).toInt(), 0);
        QVERIFY(!object.contains(QStringLiteral("diagnosis")));
        // The refusal is set for 0xB6, the command that the set pullup=on row above also disturbs,
        // but here the sensor replies instead of staying silent.
        QCOMPARE(sim.control(QStringLiteral("refuse 0xB6 1")), QStringLiteral("OK"));
        const CliRun refused =
            cli(sim, {QStringLiteral("--json"), QStringLiteral("set"), QStringLiteral("pullup=on")});
        const QJsonObject refusal = QJsonDocument::fromJson(refused.out.toUtf8()).object();
        // A refused write still exits with 1, so the exit code alone does not imply that a
        // diagnosis is present.
        QCOMPARE(refusal.value(QStringLiteral("exit")).toInt(), 1);
        QVERIFY(!refusal.contains(QStringLiteral("diagnosis")));
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The moc include must
// follow because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(CliDiagnosisTest)
#include "tst_cli_diagnosis.moc"
