// The quick range search: its decisions (which speeds it leaves out, how long it waits for a first
// byte) on their own, and the search over an in-memory port whose sensors answer at once: the same
// sensors as the full search, fewer requests, and the full search untouched.

#include "DutFrames.h"
#include "MemoryPort.h"
#include "codec/Commands.h"
#include "protocol/DeviceSearch.h"
#include "protocol/QuickSearch.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"

#include <QTest>

#include <memory>

using namespace orsa;

namespace {

// The latency comes last and has a default, so most rows give just address and speed, as in {7,
// 19200}.
struct BusSensor {
    uint8_t address = 0;
    uint32_t speed = 0;
    int latencyMs = 5;
};

// What the search asked: the line speed, the address and the first-byte time-out of each request.
struct Asked {
    uint32_t speed = 0;
    uint8_t address = 0;
    uint16_t timeoutMs = 0;
};

// Keeps the order of the results, so comparing two searches also compares the order in which they
// found the sensors.
QList<QPair<int, uint32_t>> found(const SearchOutcome &outcome) {
    QList<QPair<int, uint32_t>> list;
    for (const SearchResult &result : outcome.results)
        list.append({result.address, result.speed});
    return list;
}

// Stands for a collision: bytes do arrive, but they do not form a valid reply. To the quick search
// that differs from silence, since the speed still has to be searched.
const QByteArray kGarbled = QByteArray::fromHex("3effd1");

} // namespace

Q_DECLARE_METATYPE(QList<BusSensor>)

class QuickSearchTest : public QObject {
    Q_OBJECT

private:
    // Points into the port that m_link owns. init replaces both together, so it must not be kept
    // across tests.
    MemoryPort *m_port = nullptr;
    std::unique_ptr<SensorLink> m_link;
    std::unique_ptr<TDUT> m_probe;
    // Not cleared by init: each test that searches assigns its own list first. The responder and
    // the latency function read it at the time of each request.
    QList<BusSensor> m_sensors;
    QList<Asked> m_asked;

    // Uses the port's speed at the moment of the call, so a sensor stays deaf until the search has
    // switched to its speed. The broadcast address reaches all sensors at that speed.
    QList<BusSensor> hearing(uint8_t address) const {
        QList<BusSensor> hear;
        for (const BusSensor &sensor : m_sensors)
            if (sensor.speed == m_port->speed() &&
                (address == kBroadcastAddress || address == sensor.address))
                hear.append(sensor);
        return hear;
    }
    // Sensors at the port's speed answer their address and the broadcast; two or more at once garble.
    std::optional<QByteArray> answer(const QByteArray &request) {
        const auto address = uint8_t(request.at(1));
        // Logged before it is known whether anyone answers, so unanswered requests are counted
        // too. The time-out is the one in force for this request.
        m_asked.append({m_port->speed(), address, m_port->timing().replyTimeoutMs});
        const QList<BusSensor> hear = hearing(address);
        if (hear.isEmpty())
            return std::nullopt;
        if (hear.size() > 1)
            return kGarbled;
        // The reply carries the sensor's own address even when the request was a broadcast, which
        // is how a broadcast search learns it.
        return replyFrame(hear.first().address, CmdIdentify, QByteArray(6, '\0'));
    }
    // With several sensors answering, the slowest one sets the time; with none it is 0.
    int latency(const QByteArray &request) const {
        int slowest = 0;
        for (const BusSensor &sensor : hearing(uint8_t(request.at(1))))
            slowest = std::max(slowest, sensor.latencyMs);
        return slowest;
    }
    // Clears the log first, so the counts and askedAt describe the last search alone.
    SearchOutcome search(uint8_t start, uint8_t stop, SearchPace pace) {
        m_asked.clear();
        return SearchSensors(*m_probe, QStringLiteral("mem"), start, stop, {}, pace);
    }
    // Keeps the order of asking. In a quick search the first entry at a speed is the broadcast, so
    // mid(1) leaves the requests of the range.
    QList<Asked> askedAt(uint32_t speed) const {
        QList<Asked> at;
        for (const Asked &asked : m_asked)
            if (asked.speed == speed)
                at.append(asked);
        return at;
    }

private slots:
    void init() {
        auto port = std::make_unique<MemoryPort>();
        // The pointer has to be taken before the move below, which leaves the unique_ptr empty.
        m_port = port.get();
        m_link = std::make_unique<SensorLink>(std::move(port));
        m_probe = std::make_unique<TDUT>(*m_link);
        m_port->setResponder([this](const QByteArray &request) { return answer(request); });
        m_port->setLatency([this](const QByteArray &request) { return latency(request); });
    }

    void speedPass_data() {
        QTest::addColumn<bool>("anyBytes");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("latency");
        QTest::addColumn<QList<int>>("seenLater");
        QTest::addColumn<bool>("worth");
        QTest::addColumn<int>("timeout");

        // With no bytes at all the speed is left out, and the wait stays at the protocol's 100 ms.
        QTest::newRow("silent speed left out") << false << false << 0 << QList<int>{} << false << 100;
        // The wait is three times the slowest valid latency, kept between 30 and 100 ms: 3 * 4 =
        // 12 is raised to 30, 3 * 17 = 51 stands, and 3 * 45 = 135 is cut to 100.
        QTest::newRow("quick sensor: the floor") << true << true << 4 << QList<int>{} << true << 30;
        QTest::newRow("three times the latency") << true << true << 17 << QList<int>{} << true << 51;
        QTest::newRow("slow sensor: the protocol's wait")
            << true << true << 45 << QList<int>{} << true << 100;
        // A collision shows that someone is there but not how fast each one is, so the 3 ms seen
        // are not used and the full wait applies.
        QTest::newRow("collision: latency unknown") << true << false << 3 << QList<int>{} << true << 100;
        // The largest of all latencies counts, not the last one: 25 gives 75, although 8 came
        // after it.
        QTest::newRow("slower sensor in the pass")
            << true << true << 5 << QList<int>{12, 25, 8} << true << 75;
        // If the 40 ms of the garbled reply counted, the wait would be 100. It is ignored, and 3 *
        // 5 = 15 is raised to the floor of 30.
        QTest::newRow("a garbled reply teaches nothing")
            << true << true << 5 << QList<int>{-40} << true << 30;
    }
    void speedPass() {
        QFETCH(bool, anyBytes);
        QFETCH(bool, valid);
        QFETCH(int, latency);
        QFETCH(QList<int>, seenLater);
        QFETCH(bool, worth);
        QFETCH(int, timeout);
        QuickSpeedPass pass(ReplySeen{anyBytes, valid, latency});
        // A negative latency stands for a garbled reply that took that long.
        for (int later : seenLater)
            pass.seen(ReplySeen{true, later >= 0, std::abs(later)});
        QCOMPARE(pass.worthSearching(), worth);
        QCOMPARE(int(pass.replyTimeoutMs()), timeout);
    }

    void findsWhatTheFullSearchFinds_data() {
        QTest::addColumn<QList<BusSensor>>("sensors");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("stop");

        QTest::newRow("nothing attached") << QList<BusSensor>{} << 0 << 20;
        QTest::newRow("one sensor") << QList<BusSensor>{{7, 19200}} << 0 << 20;
        QTest::newRow("two at one speed, one at another")
            << QList<BusSensor>{{2, 19200}, {9, 19200}, {4, 115200}} << 0 << 20;
        // A result is a pair of address and speed, so the same address at two speeds makes two
        // results.
        QTest::newRow("one address at two speeds") << QList<BusSensor>{{5, 9600}, {5, 57600}} << 3 << 6;
        // Both sensors answer the broadcast at 38400 and collide, though only address 3 lies in
        // the range. The quick search must still go through the range and must not report address
        // 30.
        QTest::newRow("outside the range") << QList<BusSensor>{{30, 38400}, {3, 38400}} << 0 << 10;
        // More sensors than the limit of eight, spread over two speeds, so that both searches have
        // to stop at the same place.
        QTest::newRow("nine sensors: eight found")
            << QList<BusSensor>{{1, 9600},  {2, 9600},  {3, 9600},  {4, 9600}, {5, 9600},
                                {6, 19200}, {7, 19200}, {8, 19200}, {9, 19200}}
            << 0 << 20;
    }
    void findsWhatTheFullSearchFinds() {
        QFETCH(QList<BusSensor>, sensors);
        QFETCH(int, start);
        QFETCH(int, stop);
        m_sensors = sensors;
        // The full search runs first and serves as the reference, on the same port and with the
        // same sensors.
        const SearchOutcome full = search(uint8_t(start), uint8_t(stop), SearchPace::Full);
        const SearchOutcome quick = search(uint8_t(start), uint8_t(stop), SearchPace::Quick);
        QCOMPARE(found(quick), found(full));
        QVERIFY(!quick.aborted);
    }

    // One broadcast per speed first; the range only where something came back.
    void skipsSilentSpeeds() {
        m_sensors = {{2, 19200}, {9, 19200}, {4, 115200}};
        search(0, 9, SearchPace::Quick);
        QCOMPARE(m_asked.size(), 5 + 2 * 10);
        // All five broadcasts go out before the first address of a range, in the order of kSpeeds.
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(m_asked[i].address, kBroadcastAddress);
            QCOMPARE(m_asked[i].speed, kSpeeds[i]);
        }
        // The broadcast is the only request at a speed where nothing came back.
        for (uint32_t silent : {9600u, 38400u, 57600u})
            QCOMPARE(askedAt(silent).size(), 1);
        // One broadcast and the ten addresses 0 to 9. At 19200 the broadcast collided, yet the
        // range is searched just the same.
        QCOMPARE(askedAt(19200).size(), 11);
        QCOMPARE(askedAt(115200).size(), 11);
        // The count is made before any speed has been heard, so it is the largest possible: 5
        // broadcasts + 5 * 10 addresses = 55, of which only 25 were sent here.
        QCOMPARE(SearchRequestCount(0, 9, SearchPace::Quick), 55);
    }

    // A speed whose broadcast collided waits the protocol's time; one with a single quick sensor the
    // floor, lengthened once a slower sensor has answered.
    void shortensTheWaitWhereTheLatencyIsKnown() {
        // At 19200 two sensors collide on the broadcast, so no latency is learned. At 57600 a
        // single one answers in 6 ms, and 3 * 6 = 18 is raised to the floor.
        m_sensors = {{2, 19200, 5}, {9, 19200, 5}, {4, 57600, 6}};
        search(0, 9, SearchPace::Quick);
        for (const Asked &asked : askedAt(19200).mid(1))
            QCOMPARE(asked.timeoutMs, kProtocolReplyTimeoutMs);
        for (const Asked &asked : askedAt(57600).mid(1))
            QCOMPARE(asked.timeoutMs, kQuickMinReplyTimeoutMs);
        // The search has to put the protocol's wait back at the end, or later exchanges on this
        // port would run with the shortened one.
        QCOMPARE(m_port->timing().replyTimeoutMs, kProtocolReplyTimeoutMs);
    }
    void waitsThreeTimesTheLatencySeen() {
        // 3 * 20 = 60 lies between the floor and the protocol's wait, so the rule itself shows,
        // not one of its limits.
        m_sensors = {{3, 38400, 20}};
        search(0, 5, SearchPace::Quick);
        const QList<Asked> pass = askedAt(38400).mid(1);
        QCOMPARE(pass.size(), 6);
        for (const Asked &asked : pass)
            QCOMPARE(int(asked.timeoutMs), 60);
    }

    // Off, every request goes out as before: every address at every speed, the protocol's wait.
    void fullSearchUnchanged() {
        m_sensors = {{2, 19200}, {4, 115200}};
        const SearchOutcome outcome = search(0, 9, SearchPace::Full);
        QCOMPARE(m_asked.size(), 50);
        for (int i = 0; i < m_asked.size(); ++i) {
            // Ten addresses per speed: request 37, for example, is address 7 at kSpeeds[3].
            QCOMPARE(m_asked[i].speed, kSpeeds[i / 10]);
            QCOMPARE(int(m_asked[i].address), i % 10);
            QCOMPARE(m_asked[i].timeoutMs, kProtocolReplyTimeoutMs);
        }
        QCOMPARE(SearchRequestCount(0, 9, SearchPace::Full), 50);
        QCOMPARE(found(outcome), (QList<QPair<int, uint32_t>>{{2, 19200}, {4, 115200}}));
    }

    // A broadcast search is one request per speed already: quick changes nothing.
    void broadcastSearchIgnoresThePace() {
        m_sensors = {{7, 19200}};
        const SearchOutcome outcome = search(kBroadcastAddress, kBroadcastAddress, SearchPace::Quick);
        // Five requests, one per speed. A separate round of broadcasts before the range would have
        // made ten.
        QCOMPARE(m_asked.size(), 5);
        QCOMPARE(SearchRequestCount(kBroadcastAddress, kBroadcastAddress, SearchPace::Quick), 5);
        QCOMPARE(found(outcome), (QList<QPair<int, uint32_t>>{{7, 19200}}));
    }

    void abortDuringTheBroadcasts() {
        m_sensors = {{2, 19200}};
        SearchHooks hooks;
        int asked = 0;
        hooks.step = [&asked] { ++asked; };
        // Becomes true after the second step, that is while the five broadcasts are still going
        // out and before any range is begun.
        hooks.abortRequested = [&asked] { return asked == 2; };
        int skipped = 0;
        hooks.skipped = [&skipped](int requests) { skipped += requests; };
        const SearchOutcome outcome =
            SearchSensors(*m_probe, QStringLiteral("mem"), 0, 9, hooks, SearchPace::Quick);
        QVERIFY(outcome.aborted);
        QCOMPARE(asked, 2);
        // Requests given up because of the abort are not reported as skipped; only those of silent
        // speeds are.
        QCOMPARE(skipped, 0);
    }
    // The progress counts the left-out requests, so that it ends full.
    void progressCountsSkippedRequests() {
        m_sensors = {{2, 19200}};
        SearchHooks hooks;
        int progress = 0;
        hooks.step = [&progress] { ++progress; };
        hooks.skipped = [&progress](int requests) { progress += requests; };
        SearchSensors(*m_probe, QStringLiteral("mem"), 0, 9, hooks, SearchPace::Quick);
        // Five broadcasts and ten addresses at 19200 make 15 steps, and the four silent speeds are
        // reported as 40 skipped, together the 55 announced.
        QCOMPARE(progress, SearchRequestCount(0, 9, SearchPace::Quick));
    }
};

QTEST_GUILESS_MAIN(QuickSearchTest)
#include "tst_quick_search.moc"
