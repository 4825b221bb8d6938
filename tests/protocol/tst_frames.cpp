// Checksum, request completion and the order of the reply checks.

#include "codec/Commands.h"
#include "codec/Crc8.h"
#include "codec/Frame.h"
#include "tests/support/Bytes.h"

#include <QTest>

using namespace orsa;
using orsa::testing::bytes;

namespace {

// A view into the array, valid only while the array lives and is not changed.
const uint8_t *data(const QByteArray &array) {
    return reinterpret_cast<const uint8_t *>(array.constData());
}

// Takes the frame by value, so the caller's array keeps its length. The checksum covers all bytes
// given, prefix included.
QByteArray withCrc(QByteArray frame) {
    frame.append(static_cast<char>(Crc8(data(frame), static_cast<std::size_t>(frame.size()))));
    return frame;
}

} // namespace

class FramesTest : public QObject {
    Q_OBJECT

private slots:
    void crc8_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("crc");
        // 0xA1 is the well-known check value of the Dallas/Maxim CRC-8 for these nine digits.
        QTest::newRow("check value") << QByteArray("123456789") << 0xA1;
        // An empty input shows that the sum starts at 0 and that nothing is XORed in at the end.
        QTest::newRow("empty") << QByteArray() << 0x00;
        QTest::newRow("broadcast identify") << bytes({0x31, 0xFF, 0x93}) << 0x07;
        QTest::newRow("single one") << bytes({0x01}) << 0x5E;
    }

    void crc8() {
        QFETCH(QByteArray, input);
        QFETCH(int, crc);
        QCOMPARE(int(Crc8(data(input), static_cast<std::size_t>(input.size()))), crc);
    }

    void completeRequestAddsPrefixAddressAndChecksum() {
        uint8_t frame[kFrameSize] = {};
        // The caller puts the command at index 2; prefix, address and checksum are filled in
        // around it. The length passed counts from the command on, so 1 gives a frame of 1 + 3 = 4
        // bytes.
        frame[2] = CmdIdentify;
        QCOMPARE(CompleteRequest(frame, kBroadcastAddress, 1), std::size_t{4});
        QCOMPARE(QByteArray(reinterpret_cast<char *>(frame), 4), bytes({0x31, 0xFF, 0x93, 0x07}));
    }

    void checkReply_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("result");
        // CheckReply returns the reply's length when it is valid, here 5, and a kTr code
        // otherwise, so one int column holds both.
        const QByteArray good = withCrc(bytes({0x3E, 0x03, 0xAA, 0x00}));
        QByteArray corrupted = good;
        corrupted[4] = static_cast<char>(corrupted[4] ^ 0x01);
        QTest::newRow("valid") << good << 3 << 0xAA << 5;
        QTest::newRow("no reply") << QByteArray() << 3 << 0xAA << int(kTrNoReply);
        // Only the lowest bit of the checksum byte differs from the valid reply.
        QTest::newRow("last byte corrupted") << corrupted << 3 << 0xAA << int(kTrBadChecksum);
        QTest::newRow("bad checksum wins over bad prefix")
            << bytes({0x31, 0x03, 0xAA, 0x00, 0x00}) << 3 << 0xAA << int(kTrBadChecksum);
        // From here on withCrc makes the checksum right for the altered bytes. Without it the row
        // would stop at the checksum, which is checked first, and the prefix test would not be
        // reached.
        QTest::newRow("wrong prefix")
            << withCrc(bytes({0x31, 0x03, 0xAA, 0x00})) << 3 << 0xAA << int(kTrBadFrame);
        QTest::newRow("other address")
            << withCrc(bytes({0x3E, 0x04, 0xAA, 0x00})) << 3 << 0xAA << int(kTrBadFrame);
        // A request to 0xFF may be answered by any sensor, so address 4 passes here while the same
        // reply to address 3 is refused above.
        QTest::newRow("any address to a broadcast")
            << withCrc(bytes({0x3E, 0x04, 0xAA, 0x00})) << 0xFF << 0xAA << 5;
        QTest::newRow("other command")
            << withCrc(bytes({0x3E, 0x03, 0xAB, 0x00})) << 3 << 0xAA << int(kTrBadFrame);
        // The sum is taken over the whole buffer from its first byte. No search for the prefix is
        // made, so a good reply behind two old bytes is rejected.
        QTest::newRow("stale bytes in front")
            << (bytes({0x5A, 0x11}) + good) << 3 << 0xAA << int(kTrBadChecksum);
        // The checksum is right, but with three bytes there is no room for a command: the length
        // makes it a bad frame, not a bad checksum.
        QTest::newRow("too short to be a reply")
            << withCrc(bytes({0x3E, 0x03})) << 3 << 0xAA << int(kTrBadFrame);
    }

    void checkReply() {
        QFETCH(QByteArray, reply);
        QFETCH(int, address);
        QFETCH(int, command);
        QFETCH(int, result);
        QCOMPARE(int(CheckReply(data(reply), static_cast<std::size_t>(reply.size()), uint8_t(address),
                                uint8_t(command))),
                 result);
    }

    void buildReplyRoundTrips() {
        uint8_t frame[kFrameSize] = {};
        const uint8_t payload[] = {0x05};
        const std::size_t length = BuildReply(frame, 7, CmdWriteSpeed, payload, 1);
        QCOMPARE(length, std::size_t{5});
        // The same length goes back in, and the 5 that comes out is that length: one payload byte
        // plus prefix, address, command and checksum.
        QCOMPARE(int(CheckReply(frame, length, 7, CmdWriteSpeed)), 5);
    }

    void commandTableAndSpeedCodes() {
        QCOMPARE(int(FindCommand(CmdReadTableRows)->replyLength), 20);
        // Two bytes of block number and 64 of data.
        QCOMPARE(int(FindCommand(CmdBootBlock)->payloadBytes), 66);
        QVERIFY(FindCommand(CmdSendChangeStamp)->variablePayload);
        // An unknown command gives an empty optional, so a caller with an unchecked command byte
        // must test the result before using it.
        QVERIFY(!FindCommand(0x00).has_value());
        QCOMPARE(int(SpeedCode(57600)), 6);
        QCOMPARE(int(SpeedCode(115200)), 12);
        // 0 stands for "not supported" in both directions: no code for 4800, and no speed for code
        // 3.
        QCOMPARE(int(SpeedCode(4800)), 0);
        QCOMPARE(SpeedFromCode(4), 38400u);
        QCOMPARE(SpeedFromCode(3), 0u);
        // Maps a change code to its number of bytes; a code without an entry, such as 10, gives 0.
        QCOMPARE(int(StampChangeBytes(7)), 6);
        QCOMPARE(int(StampChangeBytes(1)), 2);
        QCOMPARE(int(StampChangeBytes(16)), 1);
        QCOMPARE(int(StampChangeBytes(10)), 0);
    }
};

QTEST_GUILESS_MAIN(FramesTest)
#include "tst_frames.moc"
