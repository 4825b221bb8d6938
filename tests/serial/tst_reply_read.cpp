// When a read ends, against a scripted line with a clock of its own: the protocol's silence rule and
// the fast exchange's end at the expected length, in virtual milliseconds.

#include "codec/Crc8.h"
#include "serial/ReplyRead.h"

#include <QTest>

#include <deque>

using namespace orsa;

namespace {

// A line whose bytes arrive at fixed moments; passing time moves its clock, never the test's.
class ScriptedLine : public ReplyLine {
public:
    // The moments count from the line's start, not from the previous chunk: 5 and 9 are four
    // milliseconds apart.
    struct Arrival {
        int atMs;
        QByteArray bytes;
    };
    // The script must be in rising time order, since pass looks at the front of the queue alone
    // and would hold back an earlier chunk queued behind a later one.
    explicit ScriptedLine(std::deque<Arrival> arrivals) : m_arrivals(std::move(arrivals)) {}

    qint64 waiting() override { return m_waiting.size(); }
    // Copies up to count bytes from the front and takes nothing away; bytes go on waiting until
    // discard.
    QByteArray peek(qint64 count) override { return m_waiting.left(count); }
    // Moves the clock by ms, delivers the chunks that fall due on the way, and stops early once
    // enough bytes wait; with enough at 0 there is no early stop. From 0 ms, with a 10-byte chunk
    // due at 5, pass(10, 1) leaves the clock at 5 and pass(10, 0) leaves it at 10. If enough bytes
    // wait already, no time passes.
    bool pass(int ms, qint64 enough) override {
        const int until = m_nowMs + ms;
        while (!(enough > 0 && m_waiting.size() >= enough) && !m_arrivals.empty() &&
               m_arrivals.front().atMs <= until) {
            // A chunk whose moment is already past is delivered at the current time, so the clock
            // never runs backwards.
            m_nowMs = std::max(m_nowMs, m_arrivals.front().atMs);
            m_waiting += m_arrivals.front().bytes;
            m_arrivals.pop_front();
        }
        // After an early stop the clock stays at the arrival that completed the count; otherwise
        // the whole span is spent, even if bytes came in. The exact end times in the tables rest
        // on this.
        if (!(enough > 0 && m_waiting.size() >= enough))
            m_nowMs = until;
        return true;
    }
    void discard(qint64 count) override { m_waiting.remove(0, count); }
    int nowMs() const { return m_nowMs; }
    QByteArray waitingBytes() const { return m_waiting; }
    int echoesTold() const { return m_echoesTold; }

protected:
    void echoFound() override { ++m_echoesTold; }

private:
    std::deque<Arrival> m_arrivals;
    // What has arrived and not been discarded. AwaitReply leaves the reply here, where the tests
    // look at it through waitingBytes.
    QByteArray m_waiting;
    int m_nowMs = 0;
    int m_echoesTold = 0;
};

// Pairs the two lists by index, so chunks needs at least as many entries as times.
std::deque<ScriptedLine::Arrival> arrivalsOf(const QList<int> &times, const QList<QByteArray> &chunks) {
    std::deque<ScriptedLine::Arrival> arrivals;
    for (qsizetype i = 0; i < times.size(); ++i)
        arrivals.push_back({times[i], chunks[i]});
    return arrivals;
}

// An Identify reply: 10 bytes, the last the checksum of the others.
QByteArray identifyReply() {
    QByteArray frame = QByteArray::fromHex("3E0393000102D00700");
    frame.append(char(Crc8(reinterpret_cast<const uint8_t *>(frame.constData()), std::size_t(frame.size()))));
    return frame;
}

// The Identify request to address 3 that identifyReply answers.
QByteArray identifyRequest() {
    QByteArray frame = QByteArray::fromHex("310393");
    frame.append(char(Crc8(reinterpret_cast<const uint8_t *>(frame.constData()), std::size_t(frame.size()))));
    return frame;
}

} // namespace

// Runs AwaitReply over scripted lines and compares the clock and the bytes left waiting with exact
// values; the time is virtual, so a slow machine does not change the results. Qt Test calls a slot
// once for each row of its _data partner.
class ReplyReadTest : public QObject {
    Q_OBJECT

private slots:
    // endMs is the virtual moment at which AwaitReply must return, and read is what must still
    // wait on the line then. An expected length of 0 means that it is not known.
    void replyEnds_data() {
        QTest::addColumn<bool>("fast");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QList<int>>("times");
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<int>("endMs");
        QTest::addColumn<QByteArray>("read");
        const QByteArray reply = identifyReply();
        QByteArray spoilt = reply;
        // One flipped bit keeps the length right and makes the checksum wrong, so the row that
        // uses it shows that ten bytes alone do not end a fast read.
        spoilt[9] = char(spoilt[9] ^ 0x01);
        const QByteArray longer = reply + QByteArray::fromHex("3E");
        // Reply at 5 ms; the protocol waits 20 ms of silence after it.
        QTest::newRow("protocol: silence ends it")
            << false << 10 << QList<int>{5} << QList{reply} << 25 << reply;
        QTest::newRow("fast: the expected length ends it")
            << true << 10 << QList<int>{5} << QList{reply} << 5 << reply;
        QTest::newRow("fast: in two pieces, ends with the second")
            << true << 10 << QList<int>{5, 9} << QList{reply.left(4), reply.mid(4)} << 9 << reply;
        QTest::newRow("fast: a bad checksum waits for silence")
            << true << 10 << QList<int>{5} << QList{spoilt} << 25 << spoilt;
        QTest::newRow("fast: a longer reply waits for silence")
            << true << 10 << QList<int>{5} << QList{longer} << 25 << longer;
        QTest::newRow("fast: a short reply waits for silence")
            << true << 10 << QList<int>{5} << QList{reply.left(6)} << 25 << reply.left(6);
        QTest::newRow("fast: unknown length waits for silence")
            << true << 0 << QList<int>{5} << QList{reply} << 25 << reply;
        // (100 / 10 + 2) first-byte steps of 10 ms, either way.
        QTest::newRow("protocol: no reply")
            << false << 10 << QList<int>{} << QList<QByteArray>{} << 120 << QByteArray();
        QTest::newRow("fast: no reply, the same time-out")
            << true << 10 << QList<int>{} << QList<QByteArray>{} << 120 << QByteArray();
        // The end is 5 + 20 + 20 = 45 and not 20 + 20 = 40: the second piece falls inside the
        // quiet span from 5 to 25, which runs out in full before another begins.
        QTest::newRow("protocol: a second piece within the quiet time")
            << false << 10 << QList<int>{5, 20} << QList{reply.left(4), reply.mid(4)} << 45 << reply;
    }

    void replyEnds() {
        QFETCH(bool, fast);
        QFETCH(int, expected);
        QFETCH(QList<int>, times);
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(int, endMs);
        QFETCH(QByteArray, read);
        ScriptedLine line(arrivalsOf(times, chunks));
        const LinkTiming timing = fast ? LinkTiming{}.fast(2) : LinkTiming{};
        QVERIFY(AwaitReply(line, timing, ReplyWait{100, uint8_t(expected), identifyRequest()}));
        QCOMPARE(line.nowMs(), endMs);
        QCOMPARE(line.waitingBytes(), read);
        // The request is handed over in each row though no script echoes it, so a plain reply must
        // not count as an echo.
        QCOMPARE(line.echoesTold(), 0);
    }

    // A line that hands the request back ahead of the reply: the copy is dropped, and only a copy.
    void echoIsDropped_data() {
        QTest::addColumn<bool>("fast");
        QTest::addColumn<QList<int>>("times");
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<int>("endMs");
        QTest::addColumn<QByteArray>("read");
        QTest::addColumn<bool>("echoed");
        const QByteArray request = identifyRequest();
        const QByteArray reply = identifyReply();
        // Shares its first two bytes with the request and then differs, so a check of the opening
        // bytes alone would wrongly drop it.
        const QByteArray notACopy = request.left(2) + QByteArray::fromHex("0011");
        QTest::newRow("fast: echo, then the reply")
            << true << QList<int>{1, 5} << QList{request, reply} << 5 << reply << true;
        QTest::newRow("protocol: echo, then the reply, silence ends it")
            << false << QList<int>{1, 5} << QList{request, reply} << 25 << reply << true;
        QTest::newRow("fast: echo split across reads")
            << true << QList<int>{1, 3, 7} << QList{request.left(2), request.mid(2), reply} << 7 << reply
            << true;
        // One chunk of 14 bytes: the 4-byte echo goes, and the 10 bytes behind it already make a
        // whole reply, so the end stays at 1 ms.
        QTest::newRow("fast: echo and reply in one chunk")
            << true << QList<int>{1} << QList{request + reply} << 1 << reply << true;
        QTest::newRow("fast: echo and the reply's start in one chunk")
            << true << QList<int>{1, 4} << QList{request + reply.left(3), reply.mid(3)} << 4 << reply << true;
        QTest::newRow("protocol: the start of a request that is not a copy is read as it came")
            << false << QList<int>{1} << QList{notACopy} << 21 << notACopy << false;
        QTest::newRow("protocol: a piece of the echo, then silence")
            << false << QList<int>{1} << QList{request.left(2)} << 21 << request.left(2) << false;
        QTest::newRow("fast: no echo") << true << QList<int>{5} << QList{reply} << 5 << reply << false;
        // The reply gets its whole time-out after the echo: 12 steps of 10 ms.
        QTest::newRow("fast: only the echo comes back, and is left as read")
            << true << QList<int>{1} << QList{request} << 121 << request << true;
    }

    void echoIsDropped() {
        QFETCH(bool, fast);
        QFETCH(QList<int>, times);
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(int, endMs);
        QFETCH(QByteArray, read);
        QFETCH(bool, echoed);
        ScriptedLine line(arrivalsOf(times, chunks));
        const LinkTiming timing = fast ? LinkTiming{}.fast(2) : LinkTiming{};
        QVERIFY(AwaitReply(line, timing, ReplyWait{100, 10, identifyRequest()}));
        QCOMPARE(line.nowMs(), endMs);
        QCOMPARE(line.waitingBytes(), read);
        QCOMPARE(line.echoes(), echoed);
        QCOMPARE(line.echoesTold(), echoed ? 1 : 0);
    }

    // The port log says it once per session, however many reads find the echo.
    void echoToldOnce() {
        const QByteArray request = identifyRequest();
        const QByteArray reply = identifyReply();
        // Two exchanges in one script: the first read ends at 3 ms, and the second starts there
        // and meets its echo at 30, well within the 120 ms wait for a first byte.
        ScriptedLine line(arrivalsOf({1, 3, 30, 33}, {request, reply, request, reply}));
        const LinkTiming timing = LinkTiming{}.fast(2);
        const ReplyWait wait{100, 10, request};
        QVERIFY(AwaitReply(line, timing, wait));
        QCOMPARE(line.waitingBytes(), reply);
        // Without this the first reply would still be waiting, and the second read could end on
        // it.
        line.discard(reply.size());
        QVERIFY(AwaitReply(line, timing, wait));
        QCOMPARE(line.waitingBytes(), reply);
        QCOMPARE(line.echoesTold(), 1);
    }

    void completeReply_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("complete");
        const QByteArray reply = identifyReply();
        QTest::newRow("whole with its checksum") << reply << 10 << true;
        QTest::newRow("other length expected") << reply << 9 << false;
        QTest::newRow("checksum wrong")
            << reply.left(9) + QByteArray(1, char(reply[9] ^ 0x80)) << 10 << false;
        // An empty buffer has the expected length of 0, yet it must not pass for a complete reply.
        QTest::newRow("nothing expected") << QByteArray() << 0 << false;
    }
    void completeReply() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, expected);
        QFETCH(bool, complete);
        QCOMPARE(ReplyComplete(bytes, uint8_t(expected)), complete);
    }

    // Anything under 2 is raised to 2, so 1 and -5 both give 2, while 15 and 40 pass unchanged.
    void turnaroundHasAFloor_data() {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("used");
        QTest::newRow("protocol's") << 15 << 15;
        QTest::newRow("shortest") << 2 << 2;
        QTest::newRow("below the floor") << 1 << 2;
        QTest::newRow("negative") << -5 << 2;
        QTest::newRow("longer") << 40 << 40;
    }
    void turnaroundHasAFloor() {
        QFETCH(int, asked);
        QFETCH(int, used);
        const LinkTiming fast = LinkTiming{}.fast(asked);
        QVERIFY(fast.fastReply);
        QCOMPARE(fast.turnaroundMs, used);
        // protocol() takes back both things fast() sets, the turnaround and the early end,
        // whatever turnaround was asked for.
        QCOMPARE(fast.protocol().turnaroundMs, kProtocolTurnaroundMs);
        QVERIFY(!fast.protocol().fastReply);
    }
};

QTEST_GUILESS_MAIN(ReplyReadTest)
#include "tst_reply_read.moc"
