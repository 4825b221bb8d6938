// The fast exchange against the simulated sensor bus over a pseudo-terminal: the same reply bytes as
// the protocol's timing for every reading command, and the fallback when the sensor's transceiver
// needs longer than the short turnaround.

#include "DutFrames.h"
#include "codec/Commands.h"
#include "protocol/SensorLink.h"
#include "serial/SerialLink.h"
#include "sim/PtyBus.h"
#include "tests/support/SimBus.h"

#include <QTest>

#include <memory>

using namespace orsa;
using orsa::sim::PtyBus;

namespace {

constexpr uint8_t kAddress = 3;

} // namespace

class FastExchangeSimTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PtyBus> m_bus;
    std::unique_ptr<SensorLink> m_link;
    QStringList m_log;

    void startBus(int sensorTurnaroundMs) {
        PtyBus::Options options;
        options.replyDelayMs = 1;
        options.turnaroundMs = sensorTurnaroundMs;
        m_bus = testing::startSimBus({testing::sensorAt(kAddress, 19200)}, options);
        QVERIFY(m_bus);
        QVERIFY(testing::openOnBus(m_link->port(), *m_bus, 19200));
        setFast(false);
    }
    // Both timings start from the protocol's own waits (the patient first byte apart): the time of
    // the line is what this test compares.
    void setFast(bool fast) {
        const LinkTiming patient = testing::patientTiming();
        m_link->port().setTiming(fast ? patient.fast(kMinTurnaroundMs) : patient);
    }
    // The reply to the command with its payload bytes, as read.
    QByteArray exchange(uint8_t command, const QByteArray &payload) {
        m_link->request()[0] = command;
        std::copy(payload.cbegin(), payload.cend(), m_link->request() + 1);
        const uint16_t result = m_link->Transact(kAddress, std::size_t(1 + payload.size()));
        if (result == 0 || result > 255)
            return {};
        return QByteArray(reinterpret_cast<const char *>(m_link->reply()), result);
    }
    int sends(uint8_t command) const {
        const QString mark = QStringLiteral("): 31 %1 %2 ")
                                 .arg(kAddress, 2, 16, QLatin1Char('0'))
                                 .arg(command, 2, 16, QLatin1Char('0'))
                                 .toUpper();
        return int(m_log.filter(QStringLiteral("Send(")).filter(mark).size());
    }

private slots:
    void init() {
        m_link = std::make_unique<SensorLink>(std::make_unique<SerialLink>());
        m_log.clear();
        connect(&m_link->port().log(), &PortLog::line, this, [this](const QString &line) { m_log << line; });
    }
    void cleanup() {
        if (m_link->port().isOpen())
            m_link->port().close();
        m_link.reset();
        m_bus.reset();
    }

    // Only table rows and log record take a payload, one byte naming where to read.
    void sameBytesAsTheProtocolsTiming_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("identify") << int(CmdIdentify) << QByteArray();
        QTest::newRow("live data") << int(CmdReadLiveData) << QByteArray();
        QTest::newRow("raw frequency") << int(CmdReadRawFreq) << QByteArray();
        QTest::newRow("table rows") << int(CmdReadTableRows) << hexBytes("00");
        QTest::newRow("firmware info") << int(CmdReadFirmwareInfo) << QByteArray();
        QTest::newRow("calibration state") << int(CmdReadCalibState) << QByteArray();
        QTest::newRow("log summary") << int(CmdReadLogSummary) << QByteArray();
        QTest::newRow("log record") << int(CmdReadLogRecord) << hexBytes("00");
        QTest::newRow("serial number") << int(CmdReadSerialNumber) << QByteArray();
        QTest::newRow("calibration frequencies") << int(CmdReadCalibFreqs) << QByteArray();
        QTest::newRow("stability delta") << int(CmdReadDeltaStab) << QByteArray();
        QTest::newRow("pull-up") << int(CmdReadPullUp) << QByteArray();
    }
    void sameBytesAsTheProtocolsTiming() {
        QFETCH(int, command);
        QFETCH(QByteArray, payload);
        startBus(0);
        const QByteArray slow = exchange(uint8_t(command), payload);
        // Checking the length of the first reply keeps two empty replies from passing as equal.
        QCOMPARE(slow.size(), int(FindCommand(uint8_t(command))->replyLength));
        setFast(true);
        QCOMPARE(exchange(uint8_t(command), payload), slow);
        // Still on the fast timing, so the second reply did not come from the fallback's repeat.
        QVERIFY(m_link->port().timing().fastReply);
    }

    // The sensor listens again only 100 ms after its reply, so the request that follows a fast read
    // is lost even on a busy machine. The repeat comes after the whole first-byte wait (120 ms) and
    // the protocol's pause, when the sensor listens again.
    void aLostReadIsRepeatedOnTheProtocolsTiming() {
        startBus(100);
        setFast(true);
        // This read succeeds and starts the sensor's 100 ms of deafness, into which the next
        // request falls.
        QVERIFY(!exchange(CmdIdentify, {}).isEmpty());
        const QByteArray second = exchange(CmdIdentify, {});
        QCOMPARE(second.size(), 10);
        QVERIFY(!m_link->port().timing().fastReply);
        // The first read, the lost one and its repeat.
        QCOMPARE(sends(CmdIdentify), 3);
        QCOMPARE(m_log.filter(QStringLiteral("быстрый обмен выключен")).size(), 1);
    }

    void aLostWriteIsNotRepeated() {
        startBus(100);
        setFast(true);
        QVERIFY(!exchange(CmdIdentify, {}).isEmpty());
        QVERIFY(exchange(CmdWritePullUp, hexBytes("01")).isEmpty());
        QCOMPARE(sends(CmdWritePullUp), 1);
        QVERIFY(!m_link->port().timing().fastReply);
        QCOMPARE(m_bus->framesSeen(), 1u);
    }
};

QTEST_GUILESS_MAIN(FastExchangeSimTest)
#include "tst_fast_exchange_sim.moc"
