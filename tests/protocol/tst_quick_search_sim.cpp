// The quick range search against simulated sensors over a pseudo-terminal: the same sensors as the full
// search when replies collide at a broadcast or come late, silent speeds left out.

#include "protocol/DeviceSearch.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"
#include "serial/SerialLink.h"
#include "sim/PtyBus.h"
#include "tests/support/SimBus.h"

#include <QTest>

#include <memory>

using namespace orsa;
using orsa::sim::BroadcastMode;
using orsa::sim::PtyBus;
using orsa::sim::SensorConfig;
using orsa::sim::SensorModel;

namespace {

struct SimSensor {
    uint8_t address = 0;
    uint32_t speed = 0;
    int replyDelayMs = -1; // -1: the bus's 5 ms
};

using Found = QList<QPair<int, uint32_t>>;

Found found(const SearchOutcome &outcome) {
    Found list;
    for (const SearchResult &result : outcome.results)
        list.append({result.address, result.speed});
    return list;
}

} // namespace

Q_DECLARE_METATYPE(QList<SimSensor>)
Q_DECLARE_METATYPE(Found)

class QuickSearchSimTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PtyBus> m_bus;
    std::unique_ptr<SensorLink> m_link;
    std::unique_ptr<TDUT> m_probe;

    void startBus(const QList<SimSensor> &sensors, BroadcastMode broadcast) {
        PtyBus::Options options;
        options.broadcast = broadcast;
        m_bus = std::make_unique<PtyBus>(options);
        for (const SimSensor &sensor : sensors) {
            SensorConfig config;
            config.address = sensor.address;
            config.baud = sensor.speed;
            m_bus->addSensor(SensorModel(config), sensor.replyDelayMs);
        }
        QVERIFY(m_bus->start());
    }
    SearchOutcome search(uint8_t start, uint8_t stop, SearchPace pace) {
        return SearchSensors(*m_probe, testing::portPath(*m_bus), start, stop, {}, pace);
    }

private slots:
    void init() {
        m_link = std::make_unique<SensorLink>(std::make_unique<SerialLink>());
        m_probe = std::make_unique<TDUT>(*m_link);
        // The full search, the quick search's measure, opens the port with the timing the link holds.
        m_link->port().setTiming(testing::patientTiming());
    }
    void cleanup() {
        if (m_link->port().isOpen())
            m_link->port().close();
        m_probe.reset();
        m_link.reset();
        m_bus.reset();
    }

    // Each row holds what the full search finds on its bus, in the search's order (speed by speed,
    // address by address): the full search asks every address at every speed, so a collision or a
    // late reply never hides a sensor from it. The quick search must find the same.
    void sameSensorsAsTheFullSearch_data() {
        QTest::addColumn<QList<SimSensor>>("sensors");
        QTest::addColumn<int>("broadcast");
        QTest::addColumn<Found>("fullSearch");
        QTest::addColumn<QList<int>>("searchedSpeeds");

        QTest::newRow("two at one speed colliding, one at another")
            << QList<SimSensor>{{2, 19200}, {5, 19200}, {4, 115200}} << int(BroadcastMode::Collide)
            << Found{{2, 19200}, {5, 19200}, {4, 115200}} << QList<int>{19200, 115200};
        QTest::newRow("two at one speed one after the other")
            << QList<SimSensor>{{1, 9600}, {5, 9600}} << int(BroadcastMode::All)
            << Found{{1, 9600}, {5, 9600}} << QList<int>{9600};
        QTest::newRow("a slow sensor alone at its speed")
            << QList<SimSensor>{{3, 38400, 25}} << int(BroadcastMode::All) << Found{{3, 38400}}
            << QList<int>{38400};
        QTest::newRow("quick and slow sensors colliding")
            << QList<SimSensor>{{2, 57600, 1}, {5, 57600, 40}} << int(BroadcastMode::Collide)
            << Found{{2, 57600}, {5, 57600}} << QList<int>{57600};
    }
    void sameSensorsAsTheFullSearch() {
        QFETCH(QList<SimSensor>, sensors);
        QFETCH(int, broadcast);
        QFETCH(Found, fullSearch);
        QFETCH(QList<int>, searchedSpeeds);
        startBus(sensors, BroadcastMode(broadcast));
        constexpr int kStart = 0;
        constexpr int kStop = 5;
        const SearchOutcome quick = search(kStart, kStop, SearchPace::Quick);
        QCOMPARE(found(quick), fullSearch);
        // Five broadcasts, then the range only at the speeds that answered.
        QCOMPARE(m_bus->framesSeen(), uint64_t(5 + searchedSpeeds.size() * (kStop - kStart + 1)));
        // The quick passes' own waits are over: the link's wait is the one it had before.
        QCOMPARE(m_link->port().timing().replyTimeoutMs, testing::kPatientReplyTimeoutMs);
    }

    // The stored results are what the full search finds: the bus of the fast exchange's case below
    // (and of the search dialog's quick search), searched in full, every sensor silent at the other
    // speeds and every address asked once at each speed.
    void fullSearchFindsTheStoredSensors() {
        startBus({{2, 19200}, {4, 19200}, {3, 57600}}, BroadcastMode::All);
        const SearchOutcome full = search(0, 5, SearchPace::Full);
        QCOMPARE(found(full), (Found{{2, 19200}, {4, 19200}, {3, 57600}}));
        QCOMPARE(m_bus->framesSeen(), uint64_t(5 * 6));
    }

    // With the fast exchange on, a broadcast still ends by silence: the second sensor's reply is not
    // left on the line for the next speed's broadcast.
    void quickSearchWithTheFastExchange() {
        startBus({{2, 19200}, {4, 19200}, {3, 57600}}, BroadcastMode::All);
        PortAccess &port = m_link->port();
        port.setTiming(port.timing().fast(kMinTurnaroundMs));
        const SearchOutcome quick = search(0, 5, SearchPace::Quick);
        QCOMPARE(found(quick), (Found{{2, 19200}, {4, 19200}, {3, 57600}}));
        QCOMPARE(m_bus->framesSeen(), uint64_t(5 + 2 * 6));
    }

    // The port tells how long a reply took to begin: the search's measure of a sensor's latency.
    void replyLatencyIsMeasured() {
        startBus({{3, 19200, 40}}, BroadcastMode::All);
        PortAccess &port = m_link->port();
        QCOMPARE(port.open(testing::portPath(*m_bus), 19200), uint8_t{0});
        m_probe->Address = 3;
        QVERIFY(m_probe->Identify());
        QVERIFY2(port.lastReplyLatencyMs() >= 40, qPrintable(QString::number(port.lastReplyLatencyMs())));
        m_probe->Address = 4;
        QVERIFY(!m_probe->Identify());
        QCOMPARE(port.lastReplyLatencyMs(), -1);
    }
};

QTEST_GUILESS_MAIN(QuickSearchSimTest)
#include "tst_quick_search_sim.moc"
