// The transaction end to end over a real pseudo-terminal with a scripted sensor: the line's own
// timing and the bytes it leaves behind.

#include "DutFrames.h"
#include "ScriptedPty.h"
#include "codec/Commands.h"
#include "protocol/SensorLink.h"
#include "serial/SerialLink.h"

#include <QElapsedTimer>
#include <QTest>

using namespace orsa;

class TransactLineTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SensorLink> m_link;

    uint16_t identify(uint8_t address) {
        m_link->request()[0] = CmdIdentify;
        return m_link->Transact(address, 1);
    }

private slots:
    void init() { m_link = std::make_unique<SensorLink>(std::make_unique<SerialLink>()); }
    void cleanup() { m_link.reset(); }

    void silentSensorGivesNoReplyAfterTheFirstByteWait() {
        ScriptedPty peer;
        QCOMPARE(m_link->port().open(peer.path(), 19200), uint8_t{0});
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(identify(3), uint16_t{kTrNoReply});
        QVERIFY(clock.elapsed() >= 120);
    }

    // Bytes of a reply that came too late are read in front of the next reply: that one fails its
    // checksum, and the one after it is clean, so a read sent again gets its reply.
    void staleBytesSpoilOneReplyOnly() {
        ScriptedPty peer;
        QCOMPARE(m_link->port().open(peer.path(), 19200), uint8_t{0});
        const QByteArray reply = replyFrame(3, CmdIdentify, hexBytes("0001"));
        peer.answerNextRequest({{3, reply}});
        QCOMPARE(identify(3), uint16_t(reply.size()));
        peer.writeNow(hexBytes("0007"));
        peer.answerNextRequest({{3, reply}});
        peer.answerNextRequest({{3, reply}});
        QCOMPARE(identify(3), uint16_t(reply.size()));
        QCOMPARE(peer.received(), requestFrame(3, hexBytes("93")).repeated(3));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(m_link->reply()), reply.size()), reply);
    }

    // A late reply left on the line by an earlier session is not taken for the first reply of this
    // one: the port is cleared when it is opened.
    void aLateReplyOfAnEarlierSessionIsNotTheFirstReply() {
        ScriptedPty peer;
        const QByteArray late = replyFrame(3, CmdIdentify, hexBytes("090909 090909"));
        const QByteArray reply = replyFrame(3, CmdIdentify, hexBytes("000102 07D000"));
        {
            SensorLink earlier(std::make_unique<SerialLink>());
            QCOMPARE(earlier.port().open(peer.path(), 19200), uint8_t{0});
            peer.answerNextRequest({{160, late}});
            earlier.request()[0] = CmdFactoryReset; // sent once: nothing waits for the late reply
            QCOMPARE(earlier.Transact(3, 1), uint16_t{kTrNoReply});
            earlier.port().close();
        }
        QTest::qWait(200); // the late reply arrives while no session has the port
        QCOMPARE(m_link->port().open(peer.path(), 19200), uint8_t{0});
        peer.answerNextRequest({{3, reply}});
        QCOMPARE(identify(3), uint16_t(reply.size()));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(m_link->reply()), reply.size()), reply);
    }
};

QTEST_GUILESS_MAIN(TransactLineTest)
#include "tst_transact_line.moc"
