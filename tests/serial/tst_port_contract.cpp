// What every port behind PortAccess promises the link, proved by one test body for each kind of
// port: the serial link on a pseudo-terminal with a simulated sensor, the port in memory of the
// command tests, and the fuzzers' port that replies from their input. A new kind of port is one more
// row of portKinds(): whatever passes here, the link's transaction can rely on.

#include "FakeLink.h"
#include "codec/Commands.h"
#include "codec/Frame.h"
#include "serial/SerialLink.h"
#include "serial/URS232.h"
#include "sim/PtyBus.h"
#include "tests/support/MemoryPort.h"
#include "tests/support/ModelPort.h"
#include "tests/support/SimBus.h"

#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

using namespace orsa;

namespace {

constexpr uint8_t kSensor = 1; // the address a sensor answers at
constexpr uint8_t kNobody = 2; // an address nobody answers at
constexpr uint32_t kSpeed = 19200;
constexpr int kIdentifyReply = 10;

// One kind of port, opened where a sensor answers at kSensor and nobody at kNobody.
struct PortRig {
    std::unique_ptr<PortAccess> port;
    QString name;
    // Runs action while the next read waits, as an event of the program would run then.
    std::function<void(std::function<void()>)> duringNextRead;
    std::vector<std::shared_ptr<void>> keep; // what the port needs alive (a bus, a model, an input)
};

using RigMaker = std::function<PortRig()>;

PortRig serialLinkOnPty() {
    PortRig rig;
    auto bus = orsa::testing::startSimBus({orsa::testing::sensorAt(kSensor, kSpeed)});
    if (!bus)
        return rig;
    rig.name = orsa::testing::portPath(*bus);
    auto link = std::make_unique<SerialLink>();
    link->setTiming(orsa::testing::briskTiming(link->timing()));
    rig.port = std::move(link);
    rig.keep.push_back(std::shared_ptr<sim::PtyBus>(std::move(bus)));
    // The link's blocking calls keep the thread's events running while they wait.
    rig.duringNextRead = [](std::function<void()> action) { QTimer::singleShot(0, std::move(action)); };
    return rig;
}

PortRig memoryPort() {
    PortRig rig;
    auto model = std::make_shared<sim::SensorModel>(orsa::testing::sensorAt(kSensor, kSpeed));
    auto port = std::make_unique<MemoryPort>();
    orsa::testing::answerWithModel(*port, *model);
    MemoryPort *raw = port.get();
    rig.duringNextRead = [raw](std::function<void()> action) { raw->duringNextRead(std::move(action)); };
    rig.port = std::move(port);
    rig.name = QStringLiteral("memory");
    rig.keep.push_back(model);
    return rig;
}

// The fuzzers' port reads its replies from the input: here, the replies the body's reads expect in
// order (a sensor's identity, silence, and three identities more).
PortRig fuzzersLink() {
    PortRig rig;
    auto input = std::make_shared<std::vector<uint8_t>>();
    const std::vector<uint8_t> identity{0x40 | (kIdentifyReply - 4), 0, 1, 2, 3, 4, 5};
    for (int read : {1, 0, 1, 1, 1}) {
        if (read)
            input->insert(input->end(), identity.begin(), identity.end());
        else
            input->push_back(0x00);
    }
    auto bytes = std::make_shared<fuzz::FuzzBytes>(input->data(), input->size());
    auto link = std::make_unique<fuzz::FakeLink>(*bytes);
    fuzz::FakeLink *raw = link.get();
    rig.duringNextRead = [raw](std::function<void()> action) { raw->duringNextRead(std::move(action)); };
    rig.port = std::move(link);
    rig.name = QStringLiteral("fuzz");
    rig.keep.push_back(input);
    rig.keep.push_back(bytes);
    return rig;
}

// An identify request to the address, completed.
std::vector<uint8_t> identify(uint8_t address) {
    std::vector<uint8_t> frame(kFrameSize, 0);
    frame[2] = CmdIdentify;
    frame.resize(CompleteRequest(frame.data(), address, 1));
    return frame;
}

// Sends an identify request and reads its reply: the read's result.
uint16_t ask(PortAccess &port, uint8_t address, uint8_t *reply) {
    const std::vector<uint8_t> request = identify(address);
    if (port.send(request.data(), uint8_t(request.size()), {}) != 0)
        return 0xFFFE;
    return port.read(reply, ReplyWait{port.timing().replyTimeoutMs, kIdentifyReply,
                                      QByteArray(reinterpret_cast<const char *>(request.data()),
                                                 qsizetype(request.size()))});
}

} // namespace

Q_DECLARE_METATYPE(RigMaker)

class PortContractTest : public QObject {
    Q_OBJECT

private slots:
    void contract_data() {
        QTest::addColumn<RigMaker>("make");
        QTest::newRow("serial link on a pseudo-terminal") << RigMaker(serialLinkOnPty);
        QTest::newRow("port in memory") << RigMaker(memoryPort);
        QTest::newRow("fuzzers' link") << RigMaker(fuzzersLink);
    }

    void contract() {
        QFETCH(RigMaker, make);
        PortRig rig = make();
        QVERIFY2(rig.port, "the port could not be set up");
        PortAccess &port = *rig.port;
        uint8_t reply[kFrameSize] = {};
        const std::vector<uint8_t> request = identify(kSensor);

        // Closed: every call fails with its code and nothing is read.
        QVERIFY(!port.isOpen());
        QVERIFY(!port.isBusy());
        QCOMPARE(int(port.send(request.data(), uint8_t(request.size()), {})), 255);
        QCOMPARE(int(port.read(reply, ReplyWait{100, kIdentifyReply, {}})), 0xFFFF);
        QCOMPARE(int(port.setSpeed(kSpeed)), 255);

        // Open: the name kept, no fault; a second open of the open port is done too.
        QCOMPARE(int(port.open(rig.name, kSpeed)), 0);
        QVERIFY(port.isOpen());
        QCOMPARE(port.name(), rig.name);
        QCOMPARE(port.openFault(), PortFault::None);
        QCOMPARE(int(port.open(rig.name, kSpeed)), 0);
        QCOMPARE(int(port.setSpeed(kSpeed)), 0);

        // A reply is its length, the bytes as they came; silence is 0, no reply latency.
        QCOMPARE(int(ask(port, kSensor, reply)), kIdentifyReply);
        QCOMPARE(int(CheckReply(reply, kIdentifyReply, kSensor, CmdIdentify)), kIdentifyReply);
        QVERIFY(port.lastReplyLatencyMs() >= 0);
        QCOMPARE(int(ask(port, kNobody, reply)), 0);
        QCOMPARE(port.lastReplyLatencyMs(), -1);

        // Busy while a read waits, and only then; what runs then sees the port busy.
        bool ran = false, busy = false;
        rig.duringNextRead([&] {
            ran = true;
            busy = port.isBusy();
        });
        QCOMPARE(int(ask(port, kSensor, reply)), kIdentifyReply);
        QVERIFY(ran);
        QVERIFY(busy);
        QVERIFY(!port.isBusy());

        // A timing set while a read waits leaves that read as it was and holds from the next request.
        LinkTiming other = port.timing();
        other.replyTimeoutMs = uint16_t(other.replyTimeoutMs + 50);
        other.quietMs += 1;
        ran = false;
        rig.duringNextRead([&] {
            ran = true;
            port.setTiming(other);
        });
        QCOMPARE(int(ask(port, kSensor, reply)), kIdentifyReply);
        QVERIFY(ran);
        QCOMPARE(port.timing().replyTimeoutMs, other.replyTimeoutMs);
        QCOMPARE(port.timing().quietMs, other.quietMs);
        QCOMPARE(int(ask(port, kSensor, reply)), kIdentifyReply);

        // Closed again: as before it was opened.
        port.close();
        QVERIFY(!port.isOpen());
        QCOMPARE(int(port.send(request.data(), uint8_t(request.size()), {})), 255);
        QCOMPARE(int(port.read(reply, ReplyWait{100, kIdentifyReply, {}})), 0xFFFF);
    }

    // The design's names of the calls reach the same port: code written against them still works.
    void designNames_data() { contract_data(); }

    void designNames() {
        QFETCH(RigMaker, make);
        PortRig rig = make();
        QVERIFY2(rig.port, "the port could not be set up");
        PortAccess &port = *rig.port;
        uint8_t reply[kFrameSize] = {};
        const std::vector<uint8_t> request = identify(kSensor);
        const ReplyWait wait{
            port.timing().replyTimeoutMs, kIdentifyReply,
            QByteArray(reinterpret_cast<const char *>(request.data()), qsizetype(request.size()))};

        QCOMPARE(int(rs232send(port, request.data(), uint8_t(request.size()))), 255);
        QCOMPARE(int(open232(port, rig.name, kSpeed)), 0);
        QVERIFY(PortOpen(port));
        QVERIFY(!PortBusy(port));
        QCOMPARE(PortName(port), rig.name);
        QCOMPARE(int(rs232conf(port, kSpeed)), 0);
        QCOMPARE(int(rs232send(port, request.data(), uint8_t(request.size()))), 0);
        QCOMPARE(int(rs232rd(port, reply, wait)), kIdentifyReply);
        QCOMPARE(int(CheckReply(reply, kIdentifyReply, kSensor, CmdIdentify)), kIdentifyReply);
        close232(port);
        QVERIFY(!PortOpen(port));
        QCOMPARE(int(rs232rd(port, reply, wait)), 0xFFFF);
    }
};

QTEST_MAIN(PortContractTest)
#include "tst_port_contract.moc"
