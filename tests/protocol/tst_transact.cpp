// The transaction on an in-memory port: every result code, the request it completes, the wait it
// asks for, and one transaction at a time per link.

#include "DutFrames.h"
#include "MemoryPort.h"
#include "codec/Commands.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"

#include <QTest>

using namespace orsa;

// Drives SensorLink::Transact() with replies scripted on a MemoryPort, then compares the returned
// value with the bytes the port recorded. init() builds a new link and port before each test
// function and data row, so queued replies, recorded requests and log lines don't carry over. A
// test queues its replies or failures first and transacts afterwards, because Transact() returns
// only when its exchange is over. Code that has to run in the middle of a transaction goes to
// duringNextRead(), which is how the refusal of a second one is provoked on a single thread. The
// last test repeats that refusal one level up, through two TDUT objects on one link.
class TransactTest : public QObject {
    Q_OBJECT

private:
    // Not owned: m_link holds the port, so this pointer is valid only until the next init()
    // replaces the link.
    MemoryPort *m_port = nullptr;
    std::unique_ptr<SensorLink> m_link;
    QStringList m_log;

    // Sends a one-byte request. The result is either the length of the whole reply frame or a kTr
    // code, both in the same number.
    uint16_t identify(uint8_t address) {
        m_link->request()[0] = CmdIdentify;
        return m_link->Transact(address, 1);
    }

private slots:
    void init() {
        m_port = new MemoryPort;
        m_link = std::make_unique<SensorLink>(std::unique_ptr<PortAccess>(m_port));
        m_port->open(QStringLiteral("memory"), 19200);
        m_log.clear();
        // Connected after the port is opened and the list cleared, so m_log holds only lines
        // written during the test itself.
        connect(&m_port->log(), &PortLog::line, this, [this](const QString &line) { m_log << line; });
    }

    void results_data() {
        QTest::addColumn<int>("address");
        QTest::addColumn<QByteArray>("reply"); // empty: silence
        QTest::addColumn<int>("result");
        // Six data bytes plus prefix, address, command and checksum make the 10 bytes the valid
        // row expects.
        const QByteArray identity = replyFrame(3, CmdIdentify, hexBytes("000102 07D000"));
        QByteArray corrupted = identity;
        // Index 9 is the checksum byte; one flipped bit leaves the rest of the frame valid.
        corrupted[9] = char(corrupted[9] ^ 0x40);
        QByteArray badPrefix = replyFrame(3, CmdIdentify, hexBytes("0001"));
        badPrefix[0] = 0x3F;
        // The checksum is made again over the first five bytes, so that the wrong prefix alone can
        // fail the frame.
        badPrefix[5] = char(Crc8(reinterpret_cast<const uint8_t *>(badPrefix.constData()), 5));
        QTest::newRow("valid reply gives its length") << 3 << identity << 10;
        QTest::newRow("silence") << 3 << QByteArray() << int(kTrNoReply);
        QTest::newRow("corrupted last byte") << 3 << corrupted << int(kTrBadChecksum);
        QTest::newRow("wrong prefix") << 3 << badPrefix << int(kTrBadFrame);
        QTest::newRow("reply from another address")
            << 3 << replyFrame(4, CmdIdentify, hexBytes("0001")) << int(kTrBadFrame);
        QTest::newRow("broadcast takes any address")
            << 0xFF << replyFrame(4, CmdIdentify, hexBytes("0001")) << 6;
        QTest::newRow("echo of another command")
            << 3 << replyFrame(3, CmdReadFirmwareInfo, hexBytes("0001")) << int(kTrBadFrame);
        // The first byte is now no valid prefix either, yet the expected code is the checksum's:
        // the checksum is judged before the prefix.
        QTest::newRow("stale bytes in front") << 3 << hexBytes("0007") + identity << int(kTrBadChecksum);
    }

    void results() {
        QFETCH(int, address);
        QFETCH(QByteArray, reply);
        QFETCH(int, result);
        // The line keeps the fault for every repeat of the request.
        for (int i = 0; i <= kLineRepeats; ++i) {
            // One reply is queued for the first send and one for each repeat; with fewer, a later
            // attempt would meet a different fault.
            if (reply.isEmpty())
                m_port->silenceNext();
            else
                m_port->answerNext(reply);
        }
        QCOMPARE(int(identify(uint8_t(address))), result);
        const QByteArray request = requestFrame(uint8_t(address), hexBytes("93"));
        // A lost or spoilt reply costs three sends of the same bytes, any other result just one.
        QCOMPARE(m_port->sent(), SensorLink::LostOrSpoilt(uint16_t(result)) ? request.repeated(3) : request);
    }

    // The worked example of the protocol: broadcast Identify.
    void broadcastIdentifyIsFourBytes() {
        m_port->answerNext(replyFrame(3, CmdIdentify, hexBytes("000102 07D000")));
        identify(kBroadcastAddress);
        QCOMPARE(m_port->sent(), hexBytes("31FF9307"));
    }

    // The read knows the reply time-out and the length the command's reply must have.
    void theReadIsToldWhatToWaitFor_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("length");
        QTest::newRow("identify") << int(CmdIdentify) << 10;
        QTest::newRow("table rows") << int(CmdReadTableRows) << 20;
        QTest::newRow("firmware block") << int(CmdBootBlock) << 5;
        QTest::newRow("unknown command") << 0x01 << 0;
    }
    void theReadIsToldWhatToWaitFor() {
        QFETCH(int, command);
        QFETCH(int, length);
        m_link->request()[0] = uint8_t(command);
        // No reply is queued and the result is ignored: only the wait handed to the port matters
        // here.
        m_link->Transact(3, 1);
        QCOMPARE(int(m_port->lastWait().timeoutMs), 100);
        QCOMPARE(int(m_port->lastWait().expectedLength), length);
    }

    void requestLengthOutsideTheFrameIsNotSent_data() {
        // n counts the command byte, and the frame adds three more: 252 gives 255 bytes, the most
        // a one-byte length can hold, while 253 gives 256, which wraps to 0.
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("sent");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("252") << 252 << true;
        QTest::newRow("253 would wrap to an empty send") << 253 << false;
        QTest::newRow("254 would write past the frame") << 254 << false;
    }
    void requestLengthOutsideTheFrameIsNotSent() {
        QFETCH(int, n);
        QFETCH(bool, sent);
        m_link->request()[0] = CmdWriteSpeed; // sent once, whatever the reply
        const uint16_t result = m_link->Transact(3, std::size_t(n));
        QCOMPARE(result == kTrBadRequest, !sent);
        QCOMPARE(m_port->requests().size(), sent ? 1 : 0);
        if (sent)
            QCOMPARE(m_port->requests()[0].size(), n + 3);
    }

    void aFailedPortIsAPortFailure_data() {
        QTest::addColumn<int>("where");
        QTest::newRow("closed before") << 0;
        QTest::newRow("fails at the send") << 1;
        QTest::newRow("fails at the read") << 2;
    }
    void aFailedPortIsAPortFailure() {
        QFETCH(int, where);
        if (where == 0)
            m_port->close();
        else if (where == 1)
            m_port->failAtNextSend();
        else
            m_port->failAtNextRead();
        // A good reply is ready in all three cases, so the failure can't be mistaken for silence.
        m_port->answerNext(replyFrame(3, CmdIdentify, hexBytes("000102 07D000")));
        QCOMPARE(identify(3), uint16_t{kTrPortFailure});
        // Only the failed read comes after a recorded send, and a port failure is not repeated:
        // one request, not three.
        QCOMPARE(m_port->requests().size(), where == 2 ? 1 : 0);
    }

    // A transaction asked for while another waits for its reply (a timer tick running inside the
    // wait) is refused, logged, and leaves the first one intact, although its caller has written
    // its own command into request() meanwhile.
    void aNestedTransactionIsRefused() {
        uint16_t nested = 0;
        m_port->duringNextRead([&] {
            // Overwrites the outer command in the shared buffer. The outer call still has to match
            // its reply's echo against Identify, or it would end in kTrBadFrame instead of 10.
            m_link->request()[0] = CmdReadLiveData;
            nested = m_link->Transact(5, 1);
        });
        m_port->answerNext(replyFrame(3, CmdIdentify, hexBytes("000102 07D000")));
        QCOMPARE(identify(3), uint16_t{10});
        QCOMPARE(nested, uint16_t{kTrLinkBusy});
        QCOMPARE(m_port->requests().size(), 1);
        QCOMPARE(m_log.size(), 1);
        QVERIFY2(m_log[0].contains(QStringLiteral("06")), qPrintable(m_log[0]));
        // The link is free again.
        m_port->answerNext(replyFrame(3, CmdIdentify, hexBytes("000102 07D000")));
        QCOMPARE(identify(3), uint16_t{10});
    }

    void busyWhileATransactionOrAHoldRuns() {
        QVERIFY(!m_link->Busy());
        bool busyInside = false;
        bool inTransactionInside = false;
        m_port->duringNextRead([&] {
            busyInside = m_link->Busy();
            inTransactionInside = m_link->InTransaction();
        });
        // The result doesn't matter; the call is there to run the lambda inside its read.
        identify(3);
        QVERIFY(busyInside);
        QVERIFY(inTransactionInside);
        {
            const SensorLink::Hold hold(*m_link);
            // Holds nest: the link must stay busy while either exists and be free once both have
            // ended with the block.
            const SensorLink::Hold nested(*m_link);
            QVERIFY(m_link->Busy());
            QVERIFY(!m_link->InTransaction());
            // The holder's own transactions go through.
            m_port->answerNext(replyFrame(3, CmdIdentify, hexBytes("000102 07D000")));
            QCOMPARE(identify(3), uint16_t{10});
        }
        QVERIFY(!m_link->Busy());
    }

    // The sensor object treats a refusal as skipped: no message, nothing stored, false.
    void aSkippedOperationSaysNothing() {
        TDUT outer(*m_link);
        outer.Address = 3;
        TDUT nested(*m_link);
        nested.Address = 5;
        struct Host : IDutHost {
            QStringList texts;
            void StatMsg(int, const QString &text) override { texts << text; }
            QString SettingsPassword() const override { return QStringLiteral("0000"); }
            void MarkPasswordRefused() override { texts << QStringLiteral("marked"); }
            SettingsEdit CurrentSettings() const override { return {}; }
        } host;
        nested.setHost(&host);
        // Both start as true, so a false afterwards proves that the calls ran and were refused.
        bool liveRead = true;
        bool addressWritten = true;
        m_port->duringNextRead([&] {
            liveRead = nested.ReadLiveData();
            addressWritten = nested.WriteAddress(9);
        });
        m_port->answerNext(replyFrame(3, CmdReadSerialNumber, hexBytes("00000001")));
        QVERIFY(outer.ReadSerialNumber());
        QCOMPARE(outer.SerialNumber, 1u);
        QVERIFY(!liveRead);
        QVERIFY(!addressWritten);
        QVERIFY(nested.Skipped());
        QCOMPARE(host.texts, QStringList{});
        // The refused write must not change the object's own address: still 5, not 9.
        QCOMPARE(int(nested.Address), 5);
    }
};

// No window is needed, so the test runs on a QCoreApplication without a display.
QTEST_GUILESS_MAIN(TransactTest)
#include "tst_transact.moc"
