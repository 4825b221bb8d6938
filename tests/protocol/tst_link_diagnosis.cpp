// Why nothing answered: the diagnosis made of what the link saw, on recorded counts (one row per
// cause), and the counts the link keeps of what a port in memory gives back.

#include "DutFrames.h"
#include "codec/Commands.h"
#include "lang/LanguageSwitch.h"
#include "protocol/LinkDiagnosis.h"
#include "protocol/SensorLink.h"
#include "tests/support/MemoryPort.h"

#include <QTest>

using namespace orsa;

// Needed to use the types as test data columns. The macro has to stand outside any namespace,
// hence the qualified names.
Q_DECLARE_METATYPE(orsa::LinkSeen)
Q_DECLARE_METATYPE(orsa::LinkCause)

namespace {

// Counts every request as a broadcast and leaves all else at its default, so the bare result is a
// speed that was asked and stayed silent.
SpeedSeen speedSeen(uint32_t speed, int requests) {
    SpeedSeen seen;
    seen.speed = speed;
    seen.requests = requests;
    seen.broadcasts = requests;
    return seen;
}

// A broadcast search at the five speeds where nothing came back but what the row gives at one.
LinkSeen searchWith(uint32_t speed, void (*at)(SpeedSeen &)) {
    LinkSeen seen;
    // The order matters: the text for a silent line lists the speeds in the order they were asked.
    for (uint32_t each : {19200u, 9600u, 38400u, 57600u, 115200u}) {
        seen.speeds.append(speedSeen(each, 1));
        // A speed of 0 matches none of the five, which leaves all of them silent. The row's
        // function is a plain pointer, so its lambda cannot capture anything.
        if (each == speed && at)
            at(seen.speeds.last());
    }
    return seen;
}

const uint8_t kAddress = 3;
const QByteArray kIdentifyData = hexBytes("000102D00700");

} // namespace

// Two halves that meet in LinkCause. diagnosis() feeds counts written by hand to DiagnoseLink, so
// each cause and its text can be checked without a port; the other tests let a SensorLink do the
// counting on a MemoryPort and ask DiagnoseCause what it makes of it. A change to what the link
// counts shows in the second half, a change to how causes are ranked in both.
class LinkDiagnosisTest : public QObject {
    Q_OBJECT

private slots:
    // The expected texts are English, so the language is set once before all tests. If that fails,
    // QTest runs none of them.
    void initTestCase() { QVERIFY(switchLanguage(QStringLiteral("en"))); }

    void diagnosis_data() {
        QTest::addColumn<LinkSeen>("seen");
        // Picks the wording, not the cause: the command line is told of options such as --speed,
        // the window of what to do there.
        QTest::addColumn<bool>("cli");
        QTest::addColumn<LinkCause>("cause");
        QTest::addColumn<QString>("text");

        QTest::newRow("silent at every speed")
            << searchWith(0, nullptr) << false << LinkCause::Silent
            << "Not one byte came back at 19200, 9600, 38400, 57600, 115200 Bd: check the sensor's power, "
               "the A and B wires (not swapped) and the adapter";
        // Bytes at one speed outweigh the silence of the other four, and the text names only the
        // speed where they came.
        QTest::newRow("bytes, never a valid reply")
            << searchWith(38400,
                          [](SpeedSeen &s) {
                              s.bytes = 7;
                              s.faultyReplies = 1;
                              s.addressedFaulty = 1;
                          })
            << false << LinkCause::NoValidReply
            << "Bytes came back at 38400 Bd, but never a valid reply: a wrong line speed or a damaged line; "
               "check the speed and the cable";
        // Differs from the row above in who was asked: a faulty reply to a broadcast points to
        // several sensors talking at once, one to a single address to the speed or the line.
        QTest::newRow("garbled only for the broadcast") << searchWith(19200,
                                                                      [](SpeedSeen &s) {
                                                                          s.bytes = 10;
                                                                          s.faultyReplies = 1;
                                                                          s.broadcastFaulty = 1;
                                                                      })
                                                        << false << LinkCause::BroadcastGarbled
                                                        << "The replies to the broadcast came garbled at "
                                                           "19200 Bd: several sensors share that speed; find "
                                                           "them with a search over an address range";
        // The same kinds of count as for a damaged line plus one collision, which must win: the
        // advice is then to change an address, not to check the cable.
        QTest::newRow("two sensors at one address")
            << searchWith(19200,
                          [](SpeedSeen &s) {
                              s.bytes = 20;
                              s.faultyReplies = 1;
                              s.addressedFaulty = 1;
                              s.collisions = 1;
                          })
            << true << LinkCause::AddressShared
            << "Replies to one address collide: two sensors have the same address; leave one of them on the "
               "line and give it another address";
        // The byte count stays 0 here. The echo is counted on its own, and it must not end as a
        // silent line, since the adapter evidently works.
        QTest::newRow("echo and nothing else")
            << searchWith(19200, [](SpeedSeen &s) { s.echoOnly = 1; }) << true << LinkCause::EchoOnly
            << "The adapter hands the requests back (echo), but the sensor is silent: check the sensor's "
               "power, the A and B wires and the speed";
        // Separate answers from several sensors are stronger evidence than the garbled broadcast
        // counted beside them, so this cause comes first.
        QTest::newRow("info without --address, several sensors at the speed")
            << searchWith(19200,
                          [](SpeedSeen &s) {
                              s.bytes = 20;
                              s.faultyReplies = 1;
                              s.broadcastFaulty = 1;
                              s.severalAnswers = 1;
                          })
            << true << LinkCause::SeveralSensors
            << "Several sensors answer at 19200 Bd: pick one with --address, or list them with search";
        // The window's text is the same as for a garbled broadcast, so only the cause tells the
        // two apart.
        QTest::newRow("several sensors, in the window: the range search")
            << searchWith(19200,
                          [](SpeedSeen &s) {
                              s.bytes = 20;
                              s.broadcastFaulty = 1;
                              s.severalAnswers = 1;
                          })
            << false << LinkCause::SeveralSensors
            << "The replies to the broadcast came garbled at 19200 Bd: several sensors share that speed; "
               "find "
               "them with a search over an address range";
        // Asked only at the speed the sensor was switched away from. The counts alone would say
        // silent; the remembered change gives the better cause.
        LinkSeen oldSpeed;
        oldSpeed.speeds = {speedSeen(19200, 3)};
        oldSpeed.changedFrom = 19200;
        oldSpeed.changedTo = 57600;
        QTest::newRow("the old speed after set speed=")
            << oldSpeed << true << LinkCause::OldSpeed
            << "The sensor's speed was changed from 19200 to 57600 Bd: give --speed 57600";
        QTest::newRow("the old speed, in the window")
            << oldSpeed << false << LinkCause::OldSpeed
            << "The sensor's speed was changed from 19200 to 57600 Bd: search again, it finds the sensor at "
               "its new speed";
        // The same change, but now the speed it led to was asked. Silence there cannot come from
        // the change, so the cause is the plain one again.
        LinkSeen newSpeed = oldSpeed;
        newSpeed.speeds = {speedSeen(57600, 3)};
        QTest::newRow("the new speed silent: the change is no cause")
            << newSpeed << true << LinkCause::Silent
            << "Not one byte came back at 57600 Bd: check the sensor's power, the A and B wires (not "
               "swapped) and the adapter";
        // Three of the four requests had a valid reply, which by itself would leave nothing to
        // say. The mark of the lost write has to win over that.
        LinkSeen fallback;
        fallback.speeds = {speedSeen(19200, 4)};
        fallback.speeds[0].validReplies = 3;
        fallback.speeds[0].bytes = 30;
        fallback.fastFellBackOnWrite = true;
        QTest::newRow("the fast exchange fell back during a write")
            << fallback << true << LinkCause::FastFallbackWrite
            << "The fast exchange failed during a write, and the write was not repeated: run the command "
               "again without --fast or with a longer --turnaround";
        // The counts stay the same and only the mark is taken away, which shows that the mark
        // alone made the cause above.
        LinkSeen answered = fallback;
        answered.fastFellBackOnWrite = false;
        QTest::newRow("the sensor answered: nothing to add")
            << answered << true << LinkCause::None << QString();
        // With no speed asked there is no silence to report either; an empty list must not read as
        // a silent line.
        QTest::newRow("nothing asked: nothing to say") << LinkSeen{} << true << LinkCause::None << QString();
        // One port failure is enough to keep quiet, even though the other four speeds look silent.
        QTest::newRow("the port failed: it tells itself")
            << searchWith(19200, [](SpeedSeen &s) { s.portFailures = 1; }) << true << LinkCause::None
            << QString();
    }

    void diagnosis() {
        QFETCH(LinkSeen, seen);
        QFETCH(bool, cli);
        QFETCH(LinkCause, cause);
        QFETCH(QString, text);
        const LinkDiagnosis diagnosis = DiagnoseLink(seen, cli);
        QCOMPARE(diagnosis.cause, cause);
        QCOMPARE(diagnosis.text, text);
    }

    // What the link counts from the reads of a port in memory.
    void linkCounts_data() {
        QTest::addColumn<int>("address");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<LinkCause>("cause");
        const QByteArray request = requestFrame(kAddress, QByteArray(1, char(CmdIdentify)));
        const QByteArray reply = replyFrame(kAddress, CmdIdentify, kIdentifyData);
        // The same data from address 7, so that behind the first reply it is a second sensor and
        // not a repetition.
        const QByteArray other = replyFrame(7, CmdIdentify, kIdentifyData);
        QByteArray spoilt = reply;
        // Flips one bit in the middle of the frame and leaves the checksum at its end as it was,
        // so the two no longer agree.
        spoilt[5] = char(spoilt[5] ^ 0x10);
        QTest::newRow("silence") << int(kAddress) << QByteArray() << LinkCause::Silent;
        QTest::newRow("the request back, nothing else") << int(kAddress) << request << LinkCause::EchoOnly;
        QTest::newRow("a spoilt reply") << int(kAddress) << spoilt << LinkCause::NoValidReply;
        // Both replies are valid and come in one read. To a single address this means two sensors
        // share it; the row below differs only in the broadcast and the second address.
        QTest::newRow("two replies to one address")
            << int(kAddress) << reply + reply << LinkCause::AddressShared;
        QTest::newRow("two sensors answer the broadcast")
            << int(kBroadcastAddress) << reply + other << LinkCause::SeveralSensors;
        // The same bytes as in the spoilt row above: only the address asked turns a damaged line
        // into several sensors.
        QTest::newRow("a garbled broadcast")
            << int(kBroadcastAddress) << spoilt << LinkCause::BroadcastGarbled;
        QTest::newRow("a valid reply") << int(kAddress) << reply << LinkCause::None;
    }

    void linkCounts() {
        QFETCH(int, address);
        QFETCH(QByteArray, reply);
        QFETCH(LinkCause, cause);
        auto owned = std::make_unique<MemoryPort>();
        // Taken before the move: the link then owns the port, and the reference stays good while
        // the link lives.
        MemoryPort &port = *owned;
        SensorLink link(std::move(owned));
        QCOMPARE(link.open(QStringLiteral("mem"), 19200), uint8_t(0));
        // The echo-only row must echo the request that goes out, whatever its address.
        const QByteArray answer =
            reply.startsWith(char(kRequestPrefix)) ? requestFrame(uint8_t(address), reply.mid(2, 1)) : reply;
        // Answers every request alike, so a repeat meets the same fault and cannot turn the row
        // into a valid reply.
        port.setResponder([answer](const QByteArray &) -> std::optional<QByteArray> {
            if (answer.isEmpty())
                return std::nullopt;
            return answer;
        });
        link.request()[0] = CmdIdentify;
        link.Transact(uint8_t(address), 1);
        // Counts are kept per speed, so repeats at 19200 add to the one entry instead of making
        // new ones.
        QCOMPARE(link.seen().speeds.size(), 1);
        QCOMPARE(link.seen().speeds[0].speed, 19200u);
        // Not an exact number: a lost or faulty identify is asked again, a valid one is not.
        QVERIFY(link.seen().speeds[0].requests >= 1);
        QCOMPARE(DiagnoseCause(link.seen()), cause);
    }

    // A write the fast exchange lost is marked; a lost read, repeated, is not.
    void fastFallbackOnWriteIsMarked_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("marked");
        // A write is not repeated after the fallback, so the user has to run it again and must be
        // told; a lost read is simply asked again.
        QTest::newRow("a setting written") << int(CmdWriteOutMode) << true;
        QTest::newRow("a read") << int(CmdReadLiveData) << false;
    }
    void fastFallbackOnWriteIsMarked() {
        QFETCH(int, command);
        QFETCH(bool, marked);
        auto owned = std::make_unique<MemoryPort>();
        MemoryPort &port = *owned;
        SensorLink link(std::move(owned));
        QCOMPARE(link.open(QStringLiteral("mem"), 19200), uint8_t(0));
        port.setTiming(port.timing().fast(2));
        // Silences the first request, the one still sent on the fast timing, which triggers the
        // fallback.
        port.silenceNext();
        link.request()[0] = uint8_t(command);
        link.request()[1] = 1;
        link.Transact(kAddress, 2);
        QCOMPARE(link.seen().fastFellBackOnWrite, marked);
        // The read may end with another cause; it must only not be this one.
        QCOMPARE(DiagnoseCause(link.seen()) == LinkCause::FastFallbackWrite, marked);
    }

    // A sensor that answered and then fell silent: the whole session has a valid reply, the counts
    // since it only the silence.
    void sinceTheLastAnswer() {
        auto owned = std::make_unique<MemoryPort>();
        MemoryPort &port = *owned;
        SensorLink link(std::move(owned));
        QCOMPARE(link.open(QStringLiteral("mem"), 19200), uint8_t(0));
        port.answerNext(replyFrame(kAddress, CmdIdentify, kIdentifyData));
        link.request()[0] = CmdIdentify;
        link.Transact(kAddress, 1);
        port.silenceNext();
        link.request()[0] = CmdIdentify;
        link.Transact(kAddress, 1);
        // One valid reply settles the whole session, however long the silence after it. That is
        // why the link also keeps counts that start again at each answer.
        QCOMPARE(DiagnoseCause(link.seen()), LinkCause::None);
        QCOMPARE(DiagnoseCause(link.seenSinceAnswer()), LinkCause::Silent);
        // value(0) gives an empty entry where [0] would fail on an empty list. The check before it
        // already needs a speed that was asked, as an empty list has no cause.
        QCOMPARE(link.seenSinceAnswer().speeds.value(0).validReplies, 0);
    }

    // A new search counts anew, but keeps the speed change it was told of.
    void clearKeepsTheSpeedChange() {
        SensorLink link(std::make_unique<MemoryPort>());
        QCOMPARE(link.open(QStringLiteral("mem"), 19200), uint8_t(0));
        link.request()[0] = CmdIdentify;
        // Gives the link something to clear; without a request the list would be empty anyway and
        // the check below would prove nothing.
        link.Transact(kAddress, 1);
        // Noted before the clearing, which is the order in use: speed changed, then a new search.
        // Losing the pair here would turn the old-speed cause into plain silence.
        link.noteSpeedChange(19200, 57600);
        link.clearSeen();
        QVERIFY(link.seen().speeds.isEmpty());
        QCOMPARE(link.seen().changedFrom, 19200u);
        QCOMPARE(link.seen().changedTo, 57600u);
    }
};

QTEST_GUILESS_MAIN(LinkDiagnosisTest)
#include "tst_link_diagnosis.moc"
