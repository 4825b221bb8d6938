// orsa-cli over a line that echoes every request ahead of the reply (a two-wire RS-485 adapter
// without echo suppression), against orsa-sim --echo over a pseudo-terminal: every command gives what
// it gives on a line without echo, and the port log says once that the line echoes.

#include "SimProcess.h"
#include "tests/support/FirmwareImages.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs orsa-cli against simulators started afresh for each data row, and judges it by exit code,
// by both output streams and by the state the simulator reports. Each _data slot fills the rows
// that Qt Test hands one by one to the slot of the same name, where QFETCH picks the columns up.
// Input and output files go through one temporary directory shared by the rows. The tool's
// messages are matched by their Russian wording, so a change of that wording has to be made here
// too.
const QString kEchoLine = QStringLiteral("эхо запроса на линии");

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    // Opening for writing truncates, so a row that reuses a name leaves no tail of the earlier
    // file. The file is closed as the function returns, before the tool is started on it.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, which never equals the full table, so the
    // comparison fails instead of passing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The most rows a sensor holds, rising, as a CSV file.
QByteArray fullTable() {
    QByteArray text;
    // Row 0 is "5;40" and row 127 is "1275;3977". The text is compared byte for byte with what the
    // tool writes back, so the separator and the CR LF ending matter as much as the numbers.
    for (int row = 0; row < 128; ++row)
        text += QByteArray::number(row * 10 + 5) + ';' + QByteArray::number(row * 31 + 40) + "\r\n";
    return text;
}

} // namespace

class CliEchoTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_files;

    QString file(const QString &name) const { return m_files.filePath(name); }
    static CliRun cli(const SimProcess &sim, const QStringList &args, const QString &dir) {
        // The arguments go last, so a row may start them with further global options such as
        // --fast before naming its command.
        return RunCli(QStringList{QStringLiteral("--port"), sim.link(), QStringLiteral("--verbose")} + args,
                      {}, dir);
    }

private slots:
    // Each run against a line without echo and against the same bus echoing (from the start, or
    // switched on at its control): the same output, the same exit, the echo told once.
    void sameResultsOverAnEchoingLine_data() {
        QTest::addColumn<QStringList>("sensors");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("echoByControl");
        const QStringList one{QStringLiteral("--sensor"), QStringLiteral("3:19200")};
        // Two addresses at two speeds; the range 2-6 used below takes in both of them and also 2,
        // 4 and 6, where no sensor is set up.
        const QStringList bus{QStringLiteral("--sensor"), QStringLiteral("3:19200"),
                              QStringLiteral("--sensor"), QStringLiteral("5:57600")};
        QTest::newRow("info") << one << QStringList{QStringLiteral("info")} << false;
        QTest::newRow("info --fast") << one
                                     << QStringList{QStringLiteral("--fast"), QStringLiteral("--turnaround"),
                                                    QStringLiteral("2"), QStringLiteral("info")}
                                     << false;
        QTest::newRow("info, echo switched on by fault echo")
            << one << QStringList{QStringLiteral("info")} << true;
        QTest::newRow("broadcast search") << bus << QStringList{QStringLiteral("search")} << false;
        QTest::newRow("range search")
            << bus << QStringList{QStringLiteral("search"), QStringLiteral("--range"), QStringLiteral("2-6")}
            << false;
        QTest::newRow("quick range search")
            << bus
            << QStringList{QStringLiteral("search"), QStringLiteral("--range"), QStringLiteral("2-6"),
                           QStringLiteral("--quick")}
            << false;
        QTest::newRow("set") << one << QStringList{QStringLiteral("set"), QStringLiteral("pullup=on")}
                             << false;
        QTest::newRow("log") << one << QStringList{QStringLiteral("log")} << false;
    }

    void sameResultsOverAnEchoingLine() {
        QFETCH(QStringList, sensors);
        QFETCH(QStringList, args);
        QFETCH(bool, echoByControl);
        SimProcess plain;
        QVERIFY(plain.start(sensors));
        // The baseline. It comes from a simulator of its own, so a command that changes the
        // sensor, such as set, cannot affect the echoing run.
        const CliRun expected = cli(plain, args, m_files.path());
        QCOMPARE(expected.exitCode, 0);
        // Proves that the message is absent without echo, so finding it below is due to the echo
        // alone.
        QVERIFY2(!expected.err.contains(kEchoLine), qPrintable(expected.err));

        SimProcess echoing;
        QVERIFY(echoing.start(echoByControl ? sensors : sensors + QStringList{QStringLiteral("--echo")}));
        if (echoByControl)
            QCOMPARE(echoing.control(QStringLiteral("fault echo")), QStringLiteral("OK"));
        // Not const, because replace() below edits the output in place.
        CliRun run = cli(echoing, args, m_files.path());
        QCOMPARE(run.exitCode, 0);
        // The two simulators have different port names and the output may carry them, so the
        // echoing one's name is swapped for the plain one's before comparing.
        QCOMPARE(run.out.replace(echoing.link(), plain.link()), expected.out);
        QCOMPARE(run.err.count(kEchoLine), 1);
        // The message says that the fast exchange was switched off. It matters for the --fast row:
        // the echo must not make the tool give up that mode.
        QVERIFY2(!run.err.contains(QStringLiteral("быстрый обмен выключен")), qPrintable(run.err));

        // Switched off again, the line is as it was.
        QCOMPARE(echoing.control(QStringLiteral("fault echo off")), QStringLiteral("OK"));
        const CliRun after = cli(echoing, args, m_files.path());
        QVERIFY2(!after.err.contains(kEchoLine), qPrintable(after.err));
    }

    // A full table goes out and comes back over the echoing line, with and without the fast exchange.
    void fullTableRoundTrip_data() {
        QTest::addColumn<QStringList>("timing");
        QTest::newRow("protocol's timing") << QStringList{};
        QTest::newRow("fast exchange")
            << QStringList{QStringLiteral("--fast"), QStringLiteral("--turnaround"), QStringLiteral("2")};
    }
    void fullTableRoundTrip() {
        QFETCH(QStringList, timing);
        SimProcess sim;
        QVERIFY(sim.start({QStringLiteral("--sensor"), QStringLiteral("3:19200"), QStringLiteral("--echo")}));
        QVERIFY(writeFile(file(QStringLiteral("in.csv")), fullTable()));
        CliRun run = cli(sim,
                         timing + QStringList{QStringLiteral("tare"), QStringLiteral("write"),
                                              file(QStringLiteral("in.csv"))},
                         m_files.path());
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // Asked of the simulator itself, so the write is checked without relying on the tool's own
        // reading.
        QCOMPARE(sim.state(3).value(QStringLiteral("tableRows")).toInt(), 128);
        run = cli(sim,
                  timing + QStringList{QStringLiteral("tare"), QStringLiteral("read"),
                                       file(QStringLiteral("out.csv"))},
                  m_files.path());
        // Checked before the file is compared, since out.csv may still be there from the previous
        // row.
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(readFile(file(QStringLiteral("out.csv"))), fullTable());
        QVERIFY2(!run.err.contains(QStringLiteral("быстрый обмен выключен")), qPrintable(run.err));
    }

    // The bootloader's frames are echoed like any other request: the image arrives whole.
    void firmwareUpdate_data() { fullTableRoundTrip_data(); }
    void firmwareUpdate() {
        QFETCH(QStringList, timing);
        SimProcess sim;
        // The simulator starts in its bootloader at 115200, and the tool is given the same speed
        // explicitly.
        QVERIFY(sim.start({QStringLiteral("--sensor"), QStringLiteral("3:115200"),
                           QStringLiteral("--bootloader"), QStringLiteral("--echo")}));
        QVERIFY(writeFile(file(QStringLiteral("fw.bin")), orsa::testing::patternFirmwareFile(66, 29, 5)));
        const CliRun run =
            cli(sim,
                timing + QStringList{QStringLiteral("--speed"), QStringLiteral("115200"),
                                     QStringLiteral("firmware"), file(QStringLiteral("fw.bin"))},
                m_files.path());
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(run.err.contains(QStringLiteral("Обновление ПО датчика завершено успешно!")));
        const QJsonObject boot = sim.state(3).value(QStringLiteral("boot")).toObject();
        QVERIFY(boot.value(QStringLiteral("imageComplete")).toBool());
        // That is 4160 bytes.
        QCOMPARE(boot.value(QStringLiteral("imageSize")).toInt(), 65 * 64);
        // One message for the whole update, however many frames were echoed.
        QCOMPARE(run.err.count(kEchoLine), 1);
    }
};

QTEST_GUILESS_MAIN(CliEchoTest)
#include "tst_cli_echo.moc"
