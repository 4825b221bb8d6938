// The fast exchange's fallback on an in-memory port: a lost or faulty reply puts the link back on the
// protocol's timing once and says so; a reading request is sent again on the protocol's timing, a
// writing one never (tst_line_repeats has the repeats themselves).

#include "DutFrames.h"
#include "MemoryPort.h"
#include "codec/Commands.h"
#include "protocol/SensorLink.h"

#include <QTest>

using namespace orsa;

namespace {

// Each test runs one or two transactions through a real SensorLink over a MemoryPort and judges
// the link by what the port recorded. Answers are queued on the port first, then transact sends
// the request, and the result is compared with the requests sent, the timing each read used, the
// log lines and the fallback notices. init builds a new port and link on the fast timing before
// each test, so a fallback in one test cannot leak into the next.
enum class Answer { Valid, Silence, BadChecksum, BadFrame };

// Builds an intact reply from address 3, the address transact uses. The frame adds 4 bytes around
// its data, so identify, with a reply length of 10, gets 6 data bytes of 0x01. The command must be
// one FindCommand knows, because the result is used without a check.
QByteArray validReply(uint8_t command) {
    const std::optional<CommandInfo> info = FindCommand(command);
    return replyFrame(3, command, QByteArray(info->replyLength - 4, '\x01'));
}

QByteArray answerBytes(Answer answer, uint8_t command) {
    QByteArray reply = validReply(command);
    switch (answer) {
    case Answer::Valid:
        return reply;
    case Answer::Silence:
        return {};
    case Answer::BadChecksum:
        // Flipping one bit of the last byte keeps the length, address and command right, so the
        // checksum is all that can fail.
        reply[reply.size() - 1] = char(reply[reply.size() - 1] ^ 0x01);
        return reply;
    case Answer::BadFrame:
        return validReply(command == CmdIdentify ? CmdReadFirmwareInfo : CmdIdentify);
    }
    return reply;
}

} // namespace

// QFETCH and addColumn carry Answer through Qt's meta-type system. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Answer)

class FastFallbackTest : public QObject {
    Q_OBJECT

private:
    // Not owned here: m_link owns the port through the unique_ptr made in init, so this pointer is
    // good until the next init replaces the link.
    MemoryPort *m_port = nullptr;
    std::unique_ptr<SensorLink> m_link;
    QStringList m_log;
    QStringList m_notices;

    // Queues one reply for a coming read. Calls add up in order: the first answers the request,
    // the second its repeat.
    void answer(Answer answer, uint8_t command) {
        if (answer == Answer::Silence)
            m_port->silenceNext();
        else
            m_port->answerNext(answerBytes(answer, command));
    }
    // Writes the command and a payload of 0x05 bytes straight into the link's request buffer, then
    // sends 1 + payloadBytes bytes to address 3. Returns the reply's length on success or a kTr
    // code on failure.
    uint16_t transact(uint8_t command) {
        const std::optional<CommandInfo> info = FindCommand(command);
        m_link->request()[0] = command;
        std::fill_n(m_link->request() + 1, info->payloadBytes, uint8_t(0x05));
        return m_link->Transact(3, 1 + info->payloadBytes);
    }

private slots:
    void init() {
        m_port = new MemoryPort;
        m_link = std::make_unique<SensorLink>(std::unique_ptr<PortAccess>(m_port));
        m_port->open(QStringLiteral("memory"), 19200);
        m_port->setTiming(m_port->timing().fast(2));
        m_log.clear();
        m_notices.clear();
        // Connected after open and setTiming, so m_log holds just what the test itself causes. The
        // port is new for each test, so the connection must be made again.
        connect(&m_port->log(), &PortLog::line, this, [this](const QString &line) { m_log << line; });
        m_link->setFallbackNotice([this](const QString &text) { m_notices << text; });
    }

    void afterAFault_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<Answer>("first");
        // Total requests expected on the port: 2 means the first was repeated, 1 that it was not.
        // A row can fall back without a repeat, as the speed write does.
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("fallsBack");
        QTest::newRow("identify answered") << int(CmdIdentify) << Answer::Valid << 1 << false;
        QTest::newRow("identify lost: repeated") << int(CmdIdentify) << Answer::Silence << 2 << true;
        QTest::newRow("identify spoilt: repeated") << int(CmdIdentify) << Answer::BadChecksum << 2 << true;
        QTest::newRow("identify, wrong frame: repeated") << int(CmdIdentify) << Answer::BadFrame << 2 << true;
        QTest::newRow("live data lost: repeated") << int(CmdReadLiveData) << Answer::Silence << 2 << true;
        QTest::newRow("table rows lost: repeated") << int(CmdReadTableRows) << Answer::Silence << 2 << true;
        QTest::newRow("log record lost: repeated") << int(CmdReadLogRecord) << Answer::Silence << 2 << true;
        QTest::newRow("raw frequency lost: repeated") << int(CmdReadRawFreq) << Answer::Silence << 2 << true;
        QTest::newRow("table rows staged, reply lost: repeated")
            << int(CmdWriteTableRows) << Answer::Silence << 2 << true;
        QTest::newRow("firmware block spoilt: not repeated")
            << int(CmdBootBlock) << Answer::BadChecksum << 1 << true;
        QTest::newRow("speed write lost: not repeated") << int(CmdWriteSpeed) << Answer::Silence << 1 << true;
        QTest::newRow("password check lost: repeated")
            << int(CmdCheckPassword) << Answer::Silence << 2 << true;
    }
    void afterAFault() {
        QFETCH(int, command);
        QFETCH(Answer, first);
        QFETCH(int, requests);
        QFETCH(bool, fallsBack);
        answer(first, uint8_t(command));
        // Queued even for rows that expect no repeat. There it stays unused, so a request count of
        // 1 shows that the link chose not to repeat, not that it ran out of answers.
        answer(Answer::Valid, uint8_t(command));
        const uint16_t result = transact(uint8_t(command));
        QCOMPARE(m_port->requests().size(), requests);
        if (requests == 2) {
            QCOMPARE(m_port->requests()[1], m_port->requests()[0]);
            QCOMPARE(int(result), FindCommand(uint8_t(command))->replyLength);
            // The fast exchange must already be off when the repeat's reply is read, not just
            // after the transaction ends.
            QVERIFY(!m_port->readTimings()[1].fastReply);
            QCOMPARE(m_port->readTimings()[1].turnaroundMs, kProtocolTurnaroundMs);
        } else if (fallsBack) {
            // Without a repeat the caller gets the first fault's own code; which of the three
            // depends on the row's answer.
            QVERIFY(result == kTrNoReply || result == kTrBadChecksum || result == kTrBadFrame);
        }
        QCOMPARE(m_port->timing().fastReply, !fallsBack);
        QCOMPARE(m_notices.size(), fallsBack ? 1 : 0);
        QCOMPARE(m_log.filter(QStringLiteral("быстрый обмен выключен")).size(), fallsBack ? 1 : 0);
    }

    // Back on the protocol's timing, a lost reply is an ordinary one: the read's own repeats, no
    // second notice.
    void fallsBackOnlyOnce() {
        // Nothing is queued, so each read meets silence. Both calls together send 2 * (1 +
        // kLineRepeats) requests: the repeat that follows the fallback counts as one of the
        // ordinary repeats and adds no extra request.
        QCOMPARE(int(transact(CmdIdentify)), int(kTrNoReply));
        QCOMPARE(int(transact(CmdIdentify)), int(kTrNoReply));
        QCOMPARE(m_port->requests().size(), 2 * (1 + kLineRepeats));
        QCOMPARE(m_notices.size(), 1);
        // Starts at 1 because read 0 is the one made on the fast timing.
        for (int i = 1; i < m_port->readTimings().size(); ++i)
            QVERIFY(!m_port->readTimings()[i].fastReply);
    }

    // A search expects silence from most addresses: it keeps the fast exchange.
    void probingKeepsTheFastExchange() {
        // Probing lasts as long as this object, so it must stay alive through the transaction and
        // the checks below.
        const SensorLink::Probing probing(*m_link);
        m_port->silenceNext();
        QCOMPARE(int(transact(CmdIdentify)), int(kTrNoReply));
        QCOMPARE(m_port->requests().size(), 1);
        QVERIFY(m_port->timing().fastReply);
        QVERIFY(m_notices.isEmpty());
    }

    // The repeat sends the request that went out, even when a refused caller wrote the frame meanwhile.
    void theRepeatSendsTheRequestThatWentOut() {
        // Runs while the first request waits for its reply. The nested caller overwrites the
        // shared request buffer before Transact turns it away with kTrLinkBusy, so a repeat built
        // from that buffer would go out as a speed write.
        m_port->duringNextRead([this] {
            m_link->request()[0] = CmdWriteSpeed;
            QCOMPARE(int(m_link->Transact(3, 2)), int(kTrLinkBusy));
        });
        m_port->silenceNext();
        m_port->answerNext(validReply(CmdIdentify));
        QCOMPARE(int(transact(CmdIdentify)), 10);
        QCOMPARE(m_port->requests().size(), 2);
        // 0x93 is identify, the command first sent, although the buffer's first byte now holds
        // CmdWriteSpeed.
        QCOMPARE(m_port->requests()[1], requestFrame(3, hexBytes("93")));
    }
};

QTEST_GUILESS_MAIN(FastFallbackTest)
#include "tst_fast_fallback.moc"
