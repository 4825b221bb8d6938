// The orsa-sim program as scripts use it: READY line, control on standard input, signals, options.

#include "PosixClient.h"
#include "SimTestUtil.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using simtest::PosixClient;
using simtest::Request;

namespace {

// lstat() looks at the link itself. Following it would report a leftover link as absent once its
// terminal is gone, and the removal checks would pass wrongly.
bool Exists(const QString &path) {
    struct stat info {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

class TestOrsaSim : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void readyControlAndQuit();
    void terminateRemovesLink();
    void servesOnAfterInputEnds();
    void startupFaultAndBootloader();
    void refusesToReplaceRegularFile();
    void usage_data();
    void usage();

private:
    QString link() const { return m_dir->filePath("port"); }
    bool start(const QStringList &args);
    QString command(const QString &line);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_sim;
};

// Runs before every test and every data row, so each gets a fresh directory and an unstarted
// process.
void TestOrsaSim::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_sim = std::make_unique<QProcess>();
    m_sim->setProgram(QStringLiteral(ORSA_SIM_BINARY));
}

// Runs after a failed check too, so no simulator outlives its test. The process goes first, then
// the directory that holds its link.
void TestOrsaSim::cleanup() {
    if (m_sim->state() != QProcess::NotRunning) {
        m_sim->kill();
        m_sim->waitForFinished(2000);
    }
    m_sim.reset();
    m_dir.reset();
}

bool TestOrsaSim::start(const QStringList &args) {
    m_sim->setArguments(QStringList{"--link", link()} + args);
    m_sim->start();
    if (!m_sim->waitForStarted(5000))
        return false;
    // waitForReadyRead() may return with part of a line, so the loop goes on until a full line is
    // buffered. The 5 seconds apply to each wait, not to the whole start.
    while (!m_sim->canReadLine())
        if (!m_sim->waitForReadyRead(5000))
            return false;
    // The link can be opened only after this line has been seen, so tests call start() before they
    // create a client.
    return m_sim->readLine().trimmed() == "READY " + QFile::encodeName(link());
}

// Relies on one answer line per command and on no unread output from before; otherwise every later
// answer would be off by one.
QString TestOrsaSim::command(const QString &line) {
    m_sim->write(line.toUtf8() + '\n');
    while (!m_sim->canReadLine())
        if (!m_sim->waitForReadyRead(5000))
            return "no answer";
    return QString::fromUtf8(m_sim->readLine()).trimmed();
}

void TestOrsaSim::readyControlAndQuit() {
    QVERIFY(start({"--sensor", "3:9600", "--sensor", "4:19200", "--password", "abcd"}));
    QVERIFY(Exists(link()));
    const QJsonObject state = QJsonDocument::fromJson(command("state 3").toUtf8()).object();
    QCOMPARE(state["baud"].toInt(), 9600);
    QCOMPARE(state["password"].toString(), QString("abcd"));
    QCOMPARE(command("set 3 rawfreq 80000"), QString("OK"));
    QCOMPARE(command("frobnicate"), QString("ERR unknown command frobnicate"));

    PosixClient client(link().toStdString(), 9600);
    const simtest::Bytes live = client.transact(Request(3, 0x06));
    QCOMPARE(int(live.size()), 9);
    // The count travels low byte first: 0xFF and 0x0F give 255 + 3840 = 4095. It follows from the
    // frequency set on the control channel above.
    QCOMPARE(int(live[4] | live[5] << 8), 4095);
    // Sensor 4 was configured for 19200 while the client talks at 9600, so it must stay silent.
    // The 80 ms limit shortens the wait for an answer that should not come.
    QVERIFY(client.transact(Request(4, 0x06), 80).empty());

    QCOMPARE(command("quit"), QString("OK"));
    QVERIFY(m_sim->waitForFinished(5000));
    QCOMPARE(m_sim->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_sim->exitCode(), 0);
    QVERIFY(!Exists(link()));
}

void TestOrsaSim::terminateRemovesLink() {
    QVERIFY(start({}));
    // Sends SIGTERM. NormalExit below proves that the program handled it and ended by itself,
    // which it must do to remove the link.
    m_sim->terminate();
    QVERIFY(m_sim->waitForFinished(5000));
    QCOMPARE(m_sim->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_sim->exitCode(), 0);
    QVERIFY(!Exists(link()));
}

void TestOrsaSim::servesOnAfterInputEnds() {
    QVERIFY(start({}));
    m_sim->closeWriteChannel();
    // Closes the simulator's standard input. The pause gives it time to notice, and it runs the
    // event loop so that the process state is current.
    QTest::qWait(150);
    QCOMPARE(m_sim->state(), QProcess::Running);
    PosixClient client(link().toStdString());
    // With no --sensor option, a sensor at address 1 answers at 19200, the client's default speed.
    QCOMPARE(int(client.transact(Request(1, 0x93)).size()), 10);
}

void TestOrsaSim::startupFaultAndBootloader() {
    QVERIFY(start({"--fault", "silence count=1", "--bootloader", "--reply-delay", "0"}));
    PosixClient client(link().toStdString());
    // The fault swallows one request. Repeating the same request below must then succeed, which
    // shows that count=1 was used up.
    QVERIFY(client.transact(Request(1, 0x93), 80).empty());
    const simtest::Bytes identify = client.transact(Request(1, 0x93));
    QCOMPARE(int(identify.size()), 10);
    QCOMPARE(int(identify[8]), 1); // bootloader flag
    // In bootloader mode 0x93 was answered just now but 0x06 is not, so the silence belongs to the
    // command and not to the line.
    QVERIFY(client.transact(Request(1, 0x06), 80).empty());
}

void TestOrsaSim::refusesToReplaceRegularFile() {
    QFile file(link());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("data");
    file.close();
    // start() is not used here because it waits for READY, and this run must end without printing
    // it.
    m_sim->setArguments({"--link", link()});
    m_sim->start();
    QVERIFY(m_sim->waitForFinished(5000));
    QCOMPARE(m_sim->exitCode(), 1);
    QVERIFY(m_sim->readAllStandardError().contains("not a symbolic link"));
    QVERIFY(m_sim->readAllStandardOutput().isEmpty());
    // An exit code alone would not show that the existing file survived, so its content is read
    // back.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("data"));
}

void TestOrsaSim::usage_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("stdoutStart");
    QTest::addColumn<QByteArray>("stderrStart");
    QTest::newRow("help") << QStringList{"--help"} << 0 << QByteArray("Usage: orsa-sim") << QByteArray();
    QTest::newRow("bad option") << QStringList{"--what"} << 2 << QByteArray()
                                << QByteArray("orsa-sim: unknown option --what");
    QTest::newRow("bad speed") << QStringList{"--sensor", "1:300"} << 2 << QByteArray()
                               << QByteArray("orsa-sim: bad line speed");
}

void TestOrsaSim::usage() {
    QFETCH(QStringList, args);
    m_sim->setArguments(args);
    m_sim->start();
    QVERIFY(m_sim->waitForFinished(5000));
    QTEST(m_sim->exitCode(), "exitCode");
    QFETCH(QByteArray, stdoutStart);
    QFETCH(QByteArray, stderrStart);
    // Every byte array starts with an empty one, so a column left empty in usage_data() puts no
    // demand on that stream.
    QVERIFY(m_sim->readAllStandardOutput().startsWith(stdoutStart));
    QVERIFY(m_sim->readAllStandardError().startsWith(stderrStart));
}

QTEST_GUILESS_MAIN(TestOrsaSim)
#include "tst_orsa_sim.moc"
