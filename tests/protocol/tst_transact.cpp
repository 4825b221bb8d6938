// The transaction over a real pseudo-terminal with a scripted sensor: every result code, and a clean
// transaction after stale bytes.

#include "ScriptedPty.h"
#include "protocol/Crc8.h"
#include "protocol/TDUT.h"
#include "protocol/UDUTCmd.h"
#include "serial/URS232.h"

#include <QElapsedTimer>
#include <QTest>

using namespace orsa;

namespace {

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    for (int value : values)
        result.append(static_cast<char>(value));
    return result;
}

QByteArray withCrc(QByteArray frame) {
    frame.append(static_cast<char>(
        Crc8(reinterpret_cast<const uint8_t *>(frame.constData()), static_cast<std::size_t>(frame.size()))));
    return frame;
}

uint16_t identify(const TDUT &sensor) {
    TxFrame[2] = 0x93;
    return Transact(sensor, 1);
}

} // namespace

class TransactTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        if (PortOpen)
            close232();
    }

    void results_data() {
        QTest::addColumn<int>("address");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("result");
        const QByteArray identity = withCrc(bytes({0x3E, 0x03, 0x93, 0x00, 0x01, 0x02, 0x07, 0xD0, 0x00}));
        QByteArray corrupted = identity;
        corrupted[9] = static_cast<char>(corrupted[9] ^ 0x40);
        QTest::newRow("valid reply gives its length") << 3 << identity << 10;
        QTest::newRow("corrupted last byte") << 3 << corrupted << int(kTrBadChecksum);
        QTest::newRow("reply from another address")
            << 3 << withCrc(bytes({0x3E, 0x04, 0x93, 0x00, 0x01})) << int(kTrBadFrame);
        QTest::newRow("broadcast takes any address")
            << 0xFF << withCrc(bytes({0x3E, 0x04, 0x93, 0x00, 0x01})) << 6;
        QTest::newRow("echo of another command")
            << 3 << withCrc(bytes({0x3E, 0x03, 0x94, 0x00, 0x01})) << int(kTrBadFrame);
    }

    void results() {
        QFETCH(int, address);
        QFETCH(QByteArray, reply);
        QFETCH(int, result);
        ScriptedPty peer;
        QCOMPARE(open232(peer.path(), 19200), uint8_t{0});
        peer.answerNextRequest({{3, reply}});
        TDUT sensor;
        sensor.Address = uint8_t(address);
        QCOMPARE(int(identify(sensor)), result);
        QVERIFY(peer.waitForReceived(4, 1000));
        QCOMPARE(peer.received(), withCrc(bytes({0x31, address, 0x93})));
    }

    void silentSensorGivesNoReply() {
        ScriptedPty peer;
        QCOMPARE(open232(peer.path(), 19200), uint8_t{0});
        TDUT sensor;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(identify(sensor), uint16_t{kTrNoReply});
        QVERIFY(clock.elapsed() >= 120);
    }

    void staleBytesSpoilOneReplyOnly() {
        ScriptedPty peer;
        QCOMPARE(open232(peer.path(), 19200), uint8_t{0});
        TDUT sensor;
        sensor.Address = 3;
        const QByteArray reply = withCrc(bytes({0x3E, 0x03, 0x93, 0x00, 0x01}));
        peer.writeNow(bytes({0x00, 0x07}));
        peer.answerNextRequest({{3, reply}});
        QCOMPARE(identify(sensor), uint16_t{kTrBadChecksum});
        peer.answerNextRequest({{3, reply}});
        QCOMPARE(identify(sensor), uint16_t(reply.size()));
    }

    void closedPortIsAPortFailureWithoutARead() {
        TDUT sensor;
        QStringList log;
        auto connection =
            connect(&PortLog::instance(), &PortLog::line, this, [&](const QString &l) { log << l; });
        QCOMPARE(identify(sensor), uint16_t{kTrPortFailure});
        disconnect(connection);
        QCOMPARE(log, QStringList{QStringLiteral("rs232send: ошибка, порт не открыт.")});
    }
};

QTEST_GUILESS_MAIN(TransactTest)
#include "tst_transact.moc"
