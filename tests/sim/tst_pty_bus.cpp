// The bus behind a real pseudo-terminal, driven by a plain POSIX client through the link.

#include "PosixClient.h"
#include "SimTestUtil.h"
#include "codec/Frame.h"
#include "sim/PtyBus.h"
#include "sim/SimControl.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace orsa::sim;
using simtest::PosixClient;
using simtest::Request;

namespace {

using Clock = std::chrono::steady_clock;

SensorModel Sensor(uint8_t address, uint32_t baud) {
    SensorConfig config;
    config.address = address;
    config.baud = baud;
    return SensorModel(config);
}

// lstat looks at the link itself, so a link whose target is gone still counts as there. That lets
// the drop tests see the link removed rather than merely dangling.
bool Exists(const std::string &path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

QByteArray Hex(const Bytes &bytes) {
    return simtest::ToQt(bytes).toHex(' ');
}

// What a bus at address 1 answers to the identify request, computed by the model itself.
Bytes IdentifyReply(uint8_t address = 1, uint32_t baud = 19200) {
    // The expected bytes come from a fresh model, so these tests check the transport and not the
    // protocol. An addressed identify request gets the same reply as this one to 255, so both
    // kinds are compared with it. The result is dereferenced unchecked: the model must answer.
    return *Sensor(address, baud).handle(Request(255, 0x93));
}

double MsSince(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

} // namespace

// QTest runs init and cleanup around each test function and each of its data rows, so every row
// begins with an empty folder and no bus.
class TestPtyBus : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void answersOnlyAtItsSpeed_data();
    void answersOnlyAtItsSpeed();
    void sensorsAtTwoSpeeds();
    void broadcastModes_data();
    void broadcastModes();
    void speedChangeAppliesAfterTheReply();
    void faults_data();
    void faultsLimitedToACommand_data();
    void faultsLimitedToACommand();
    void faults();
    void faultsLimitedToCount();
    void oneInNRepliesBySeed();
    void splitReply_data();
    void splitReply();
    void framingRecovers_data();
    void framingRecovers();
    void replyWaitsForTheWire();
    void dropAndRestore();
    void dropAfterRequests();
    void clientMayCloseAndReopen();
    void sensorsAreReachableWhileServing();
    void replacesStaleLinkOnly();

private:
    std::string linkPath() const { return m_dir->filePath("port").toStdString(); }
    // The reference stays valid until cleanup or the next startBus, which replaces m_bus.
    PtyBus &startBus(const std::vector<SensorModel> &sensors);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PtyBus> m_bus;
};

void TestPtyBus::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestPtyBus::cleanup() {
    // The bus removes its link when destroyed, so it goes while the folder still exists.
    m_bus.reset();
    m_dir.reset();
}

PtyBus &TestPtyBus::startBus(const std::vector<SensorModel> &sensors) {
    m_bus = std::make_unique<PtyBus>(PtyBus::Options{linkPath(), 5, BroadcastMode::All});
    for (const SensorModel &sensor : sensors)
        m_bus->addSensor(sensor);
    std::string error;
    // QVERIFY returns without a value and so can't be used in a function that returns a reference;
    // a bus that can't start ends the whole run instead.
    if (!m_bus->start(&error))
        qFatal("bus did not start: %s", error.c_str());
    return *m_bus;
}

void TestPtyBus::answersOnlyAtItsSpeed_data() {
    QTest::addColumn<uint>("sensorBaud");
    QTest::addColumn<uint>("clientBaud");
    QTest::addColumn<bool>("answers");
    QTest::newRow("19200 both") << 19200u << 19200u << true;
    QTest::newRow("sensor 19200, client 9600") << 19200u << 9600u << false;
    QTest::newRow("9600 both") << 9600u << 9600u << true;
    QTest::newRow("115200 both") << 115200u << 115200u << true;
    QTest::newRow("sensor 57600, client 38400") << 57600u << 38400u << false;
}

void TestPtyBus::answersOnlyAtItsSpeed() {
    QFETCH(uint, sensorBaud);
    QFETCH(uint, clientBaud);
    QFETCH(bool, answers);
    startBus({Sensor(1, sensorBaud)});
    PosixClient client(linkPath(), clientBaud);
    QVERIFY(client.isOpen());
    // Rows without an answer have to wait out the full first timeout, hence 100 ms in place of
    // 300.
    const Bytes reply = client.transact(Request(255, 0x93), 100);
    QCOMPARE(Hex(reply), answers ? Hex(IdentifyReply(1, sensorBaud)) : QByteArray());
}

void TestPtyBus::sensorsAtTwoSpeeds() {
    startBus({Sensor(3, 19200), Sensor(5, 9600)});
    PosixClient client(linkPath(), 19200);
    QCOMPARE(Hex(client.transact(Request(255, 0x93))), Hex(IdentifyReply(3)));
    QVERIFY(client.transact(Request(5, 0x93), 100).empty());
    QVERIFY(client.setBaud(9600));
    QCOMPARE(Hex(client.transact(Request(255, 0x93))), Hex(IdentifyReply(5)));
    QCOMPARE(Hex(client.transact(Request(5, 0x93))), Hex(IdentifyReply(5)));
}

void TestPtyBus::broadcastModes_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("reply");
    const Bytes first = IdentifyReply(3), second = IdentifyReply(5);
    Bytes both = first;
    both.insert(both.end(), second.begin(), second.end());
    QTest::newRow("all, one after the other") << "all" << Hex(both);
    QTest::newRow("first only") << "first" << Hex(first);
    QTest::newRow("collide") << "collide" << Hex(MergeCollision({first, second}));
}

void TestPtyBus::broadcastModes() {
    QFETCH(QString, mode);
    BroadcastMode parsed;
    QVERIFY(ParseBroadcastMode(mode.toStdString(), parsed));
    PtyBus &bus = startBus({Sensor(3, 19200), Sensor(5, 19200)});
    bus.setBroadcastMode(parsed);
    PosixClient client(linkPath());
    QTEST(Hex(client.transact(Request(255, 0x93))), "reply");
    // Addressed requests are never ambiguous.
    QCOMPARE(Hex(client.transact(Request(5, 0x93))), Hex(IdentifyReply(5)));
}

void TestPtyBus::speedChangeAppliesAfterTheReply() {
    startBus({Sensor(1, 19200)});
    PosixClient client(linkPath());
    // This unlocks the sensor (sensorsAreReachableWhileServing reads the flag back) before the
    // speed change. at(3) throws on a reply cut short, where [3] would read past the end.
    QCOMPARE(client.transact(Request(1, 0xAA, {'0', '0', '0', '0'})).at(3), uint8_t{0});
    // The client still listens at 19200, so receiving this reply whole shows that the new speed
    // waits until it is out. From then on the same request is silent at 19200 and answered at
    // 57600.
    const Bytes reply = client.transact(Request(1, 0xB1, {6}));
    QCOMPARE(reply.size(), std::size_t{5});
    QCOMPARE(int(reply[3]), 5);
    QVERIFY(client.transact(Request(1, 0x93), 100).empty());
    QVERIFY(client.setBaud(57600));
    QCOMPARE(Hex(client.transact(Request(1, 0x93))), Hex(IdentifyReply(1, 57600)));
}

void TestPtyBus::faults_data() {
    QTest::addColumn<QString>("spec");
    QTest::addColumn<int>("check"); // CheckReply of what arrives; -1: nothing arrives
    QTest::addColumn<int>("length");
    QTest::newRow("silence") << "silence" << -1 << 0;
    QTest::newRow("bad checksum") << "badcrc" << int(orsa::kTrBadChecksum) << 10;
    // Three bytes in front of a 10-byte reply make 13. They look like the start of a reply
    // themselves, so the check begins at the wrong place and the checksum fails.
    QTest::newRow("stale bytes in front") << "stale bytes=3E0193" << int(orsa::kTrBadChecksum) << 13;
    // CheckReply gives an error code or, for a good reply, its length: the intact identify reply
    // has 10 bytes, so this row expects 10 twice.
    QTest::newRow("split with a short gap") << "split gap=10" << 10 << 10;
}

void TestPtyBus::faults() {
    QFETCH(QString, spec);
    QFETCH(int, check);
    FaultSpec fault;
    std::string error;
    QVERIFY(ParseFaultSpec(SplitWords(spec.toStdString()), fault, error));
    PtyBus &bus = startBus({Sensor(1, 19200)});
    bus.setFault(fault);
    PosixClient client(linkPath());
    // The quiet time of 30 ms outlasts the 10 ms gap of the split row, so both parts are read as
    // one reply.
    const Bytes reply = client.transact(Request(1, 0x93), 100, 30);
    QTEST(int(reply.size()), "length");
    if (check >= 0)
        QCOMPARE(int(orsa::CheckReply(reply.data(), reply.size(), 1, 0x93)), check);
    if (fault.kind == FaultKind::Stale)
        QCOMPARE(Hex(Bytes(reply.begin() + 3, reply.end())), Hex(IdentifyReply()));

    bus.clearFault();
    QCOMPARE(Hex(client.transact(Request(1, 0x93))), Hex(IdentifyReply()));
}

void TestPtyBus::faultsLimitedToACommand_data() {
    QTest::addColumn<QString>("spec");
    QTest::addColumn<int>("check"); // CheckReply of the live-data reply under the fault; -1: none arrives
    QTest::newRow("bad checksum") << "badcrc cmd=0x06 count=1" << int(orsa::kTrBadChecksum);
    QTest::newRow("silence") << "silence cmd=6 count=1" << -1;
    QTest::newRow("stale bytes") << "stale bytes=3E01 cmd=0x06 count=1" << int(orsa::kTrBadChecksum);
}

// A fault for one command leaves the replies to the others alone, and they do not use it up.
void TestPtyBus::faultsLimitedToACommand() {
    QFETCH(QString, spec);
    QFETCH(int, check);
    FaultSpec fault;
    std::string error;
    QVERIFY2(ParseFaultSpec(SplitWords(spec.toStdString()), fault, error), error.c_str());
    PtyBus &bus = startBus({Sensor(1, 19200)});
    bus.setFault(fault);
    PosixClient client(linkPath());
    // Two requests against a count of 1: were other commands counted, the fault would be gone
    // before the live-data request.
    for (int i = 0; i < 2; ++i)
        QCOMPARE(Hex(client.transact(Request(1, 0x93))), Hex(IdentifyReply()));
    const Bytes faulty = client.transact(Request(1, 0x06), 100, 30);
    if (check < 0)
        QVERIFY(faulty.empty());
    else
        QCOMPARE(int(orsa::CheckReply(faulty.data(), faulty.size(), 1, 0x06)), check);
    const Bytes after = client.transact(Request(1, 0x06));
    QCOMPARE(int(orsa::CheckReply(after.data(), after.size(), 1, 0x06)), 9);
    QVERIFY(bus.fault().kind == FaultKind::None);
}

void TestPtyBus::faultsLimitedToCount() {
    PtyBus &bus = startBus({Sensor(1, 19200)});
    FaultSpec fault;
    fault.kind = FaultKind::Silence;
    // Traced: the first request is silenced and leaves 1, address 7 leaves it at 1, the third
    // request is silenced and leaves 0, and the fourth is answered. Had address 7 used one up, the
    // third would have been answered.
    fault.remaining = 2;
    bus.setFault(fault);
    PosixClient client(linkPath());
    QVERIFY(client.transact(Request(1, 0x93), 80).empty());
    // A request for nobody does not use up the fault.
    QVERIFY(client.transact(Request(7, 0x93), 80).empty());
    QVERIFY(client.transact(Request(1, 0x93), 80).empty());
    QCOMPARE(Hex(client.transact(Request(1, 0x93))), Hex(IdentifyReply()));
    QVERIFY(bus.fault().kind == FaultKind::None);
}

// A 1-in-N fault spoils about one reply in N, and the same seed spoils the same replies again: a
// run over a faulty line can be repeated exactly.
void TestPtyBus::oneInNRepliesBySeed() {
    PtyBus &bus = startBus({Sensor(1, 19200)});
    PosixClient client(linkPath());
    const auto pattern = [&](uint32_t seed) {
        FaultSpec fault;
        fault.kind = FaultKind::BadChecksum;
        fault.oneIn = 4;
        fault.seed = seed;
        // Setting the fault starts its random sequence afresh from the seed, even when the same
        // seed is in force; the repeated pattern(7) depends on that.
        bus.setFault(fault);
        QString spoilt;
        for (int i = 0; i < 40; ++i)
            spoilt += Hex(client.transact(Request(1, 0x93), 300, 20)) == Hex(IdentifyReply()) ? '.' : 'x';
        return spoilt;
    };
    const QString first = pattern(7);
    QCOMPARE(pattern(7), first);
    // One in 4 of 40 replies is 10 on average. The bounds are wide since the draw is random, but
    // with a fixed seed the outcome doesn't vary between runs.
    QVERIFY2(first.count('x') >= 3 && first.count('x') <= 20, qPrintable(first));
    QVERIFY(pattern(8) != first);
    QVERIFY(bus.fault().kind == FaultKind::BadChecksum); // without a count it stays
}

void TestPtyBus::splitReply_data() {
    QTest::addColumn<int>("gap");
    QTest::newRow("10 ms") << 10;
    QTest::newRow("40 ms") << 40;
}

void TestPtyBus::splitReply() {
    QFETCH(int, gap);
    PtyBus &bus = startBus({Sensor(1, 19200)});
    FaultSpec fault;
    fault.kind = FaultKind::Split;
    fault.splitGapMs = gap;
    fault.splitAt = 4;
    bus.setFault(fault);
    PosixClient client(linkPath());
    // Taken before sending, so the time measured includes the request's own transmission; only a
    // lower bound is checked, which a slow machine can't break.
    const Clock::time_point sent = Clock::now();
    QVERIFY(client.send(Request(1, 0x93)));
    // The quiet time has to exceed the gap, or reading would end after the first part: for a gap
    // of 40 ms it is 100 ms.
    const auto chunks = client.receive(300, gap + 60);
    QCOMPARE(Hex(simtest::Joined(chunks)), Hex(IdentifyReply()));
    // Request (4 bytes), reply delay 5 ms, first part (4 bytes), the gap, the rest (6 bytes) at 19200 baud.
    const double earliest = 14 * 10 * 1000.0 / 19200 + 5 + gap;
    // 14 bytes of 10 bits at 19200 baud take about 7.3 ms, so with the delay of 5 ms a gap of 40
    // ms gives 52.3 ms.
    QVERIFY2(MsSince(sent, chunks.back().at) >= earliest,
             qPrintable(QString::number(MsSince(sent, chunks.back().at))));
    // A reader 40 ms late is unheard of; one 10 ms late is not, so only the long gap shows as two reads.
    if (gap >= 40) {
        QVERIFY(chunks.size() >= 2);
        QCOMPARE(int(chunks.front().bytes.size()), 4);
    }
}

void TestPtyBus::framingRecovers_data() {
    QTest::addColumn<QByteArray>("before"); // sent ahead of a good request
    QTest::addColumn<int>("pauseMs");
    QTest::newRow("noise") << QByteArray("00ff3e") << 0;
    QTest::newRow("prefix and noise") << QByteArray("3101") << 0;
    // Without the pause the 0x31 of the good request would be taken for the missing checksum, and
    // that request would be lost.
    QTest::newRow("half a request, then a pause") << QByteArray("310193") << 30;
    // Complete in length but with a wrong checksum: it is taken off the line whole and not
    // answered.
    QTest::newRow("broken request") << QByteArray("31019300") << 0;
}

void TestPtyBus::framingRecovers() {
    QFETCH(QByteArray, before);
    QFETCH(int, pauseMs);
    PtyBus &bus = startBus({Sensor(1, 19200)});
    PosixClient client(linkPath());
    QVERIFY(client.send(simtest::FromQt(QByteArray::fromHex(before))));
    QTest::qWait(pauseMs);
    QCOMPARE(Hex(client.transact(Request(1, 0x93))), Hex(IdentifyReply()));
    QCOMPARE(int(bus.repliesWritten()), 1);
}

void TestPtyBus::replyWaitsForTheWire() {
    PtyBus &bus = startBus({Sensor(1, 9600)});
    bus.setReplyDelay(20);
    PosixClient client(linkPath(), 9600);
    // 21 bytes of request, 20 ms, 5 bytes of reply at 9600 baud: at least 47 ms.
    Bytes payload{0};
    // 17 bytes of payload and the 4 around them (start, address, command, checksum) make the 21.
    payload.resize(17, 0xFF);
    const Clock::time_point sent = Clock::now();
    QVERIFY(client.send(Request(1, 0x8C, payload)));
    const auto chunks = client.receive(300);
    QCOMPARE(int(simtest::Joined(chunks).size()), 5);
    // (21 + 5) * 10 bits at 9600 baud are 27.08 ms, plus 20 ms: 47.08. The bound applies to the
    // first chunk, so the reply may not show up before the time its last byte would take.
    QVERIFY2(MsSince(sent, chunks.front().at) >= 47.0,
             qPrintable(QString::number(MsSince(sent, chunks.front().at))));
}

void TestPtyBus::dropAndRestore() {
    PtyBus &bus = startBus({Sensor(1, 19200)});
    PosixClient client(linkPath());
    QCOMPARE(Hex(client.transact(Request(1, 0x93))), Hex(IdentifyReply()));
    bus.drop();
    QVERIFY(bus.isDropped());
    QVERIFY(!Exists(linkPath()));
    // The open descriptor sees the hang-up, as it would with an unplugged adapter; after the
    // restore a new client is opened through the same link path.
    QVERIFY(client.portGone());

    std::string error;
    QVERIFY2(bus.restore(&error), error.c_str());
    QVERIFY(Exists(linkPath()));
    PosixClient again(linkPath());
    QCOMPARE(Hex(again.transact(Request(1, 0x93))), Hex(IdentifyReply()));
}

void TestPtyBus::dropAfterRequests() {
    PtyBus &bus = startBus({Sensor(1, 19200)});
    FaultSpec fault;
    fault.kind = FaultKind::Drop;
    fault.dropAfter = 1;
    bus.setFault(fault);
    PosixClient client(linkPath());
    QCOMPARE(Hex(client.transact(Request(1, 0x93))), Hex(IdentifyReply()));
    // One reply is allowed; the drop comes with the next request, not right after that reply.
    QVERIFY(Exists(linkPath()));
    QVERIFY(client.transact(Request(1, 0x93), 80).empty());
    QVERIFY(bus.isDropped());
    QVERIFY(!Exists(linkPath()));
    QVERIFY(client.portGone());
    QVERIFY(bus.fault().kind == FaultKind::None);
}

void TestPtyBus::clientMayCloseAndReopen() {
    startBus({Sensor(1, 19200)});
    for (int round = 0; round < 3; ++round) {
        // The client closes at the end of each round, so the bus has to outlive a terminal that no
        // client holds open.
        PosixClient client(linkPath());
        QCOMPARE(Hex(client.transact(Request(1, 0x93))), Hex(IdentifyReply()));
    }
}

void TestPtyBus::sensorsAreReachableWhileServing() {
    PtyBus &bus = startBus({Sensor(1, 19200), Sensor(2, 19200)});
    // withSensor reports whether the address exists; the function passed gets the live model, so
    // the next request already sees the new frequency.
    QVERIFY(bus.withSensor(2, [](SensorModel &sensor) { sensor.state().rawFreq = 80000; }));
    QVERIFY(!bus.withSensor(9, [](SensorModel &) {}));
    PosixClient client(linkPath());
    const Bytes live = client.transact(Request(2, 0x06));
    QCOMPARE(int(live.size()), 9);
    // Low byte first: 4095 is 0x0FFF, so byte 4 is FF and byte 5 is 0F.
    QCOMPARE(int(live.at(4) | live.at(5) << 8), 4095); // N of a full tank
    QCOMPARE(int(client.transact(Request(1, 0xAA, {'0', '0', '0', '0'})).size()), 5);
    bool unlocked = false;
    QVERIFY(bus.withSensor(1, [&](SensorModel &sensor) { unlocked = sensor.state().unlocked; }));
    QVERIFY(unlocked);
}

void TestPtyBus::replacesStaleLinkOnly() {
    // The target doesn't exist, so opening the path would fail; start has to notice the link
    // itself and replace it.
    QVERIFY(symlink("/nonexistent/pts/99", linkPath().c_str()) == 0);
    startBus({Sensor(1, 19200)});
    char target[256] = {};
    QVERIFY(readlink(linkPath().c_str(), target, sizeof target - 1) > 0);
    QCOMPARE(std::string(target), m_bus->slavePath());
    m_bus.reset();
    QVERIFY(!Exists(linkPath()));

    QFile file(QString::fromStdString(linkPath()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();
    // A bus of its own, since startBus would abort the run on the refusal expected here.
    PtyBus bus(PtyBus::Options{linkPath(), 5, BroadcastMode::All});
    std::string error;
    QVERIFY(!bus.start(&error));
    QVERIFY(error.find("not a symbolic link") != std::string::npos);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("keep me"));
}

QTEST_GUILESS_MAIN(TestPtyBus)
#include "tst_pty_bus.moc"
