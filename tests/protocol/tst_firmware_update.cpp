// A firmware update against a scripted bootloader on an in-memory port: the exact requests (start,
// blocks, finish), where each kind of faulty reply ends the transfer, and the link held meanwhile.

#include "DutFrames.h"
#include "MemoryPort.h"
#include "codec/Commands.h"
#include "protocol/FirmwareUpdate.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"

#include <QTest>

using namespace orsa;

Q_DECLARE_METATYPE(orsa::FirmwareUpdateResult)

namespace {

constexpr uint8_t kAddress = 1;
constexpr int kBlocks = 3;
// A fault on the finish request instead of a data block.
constexpr int kFinish = kBlocks;

// Gives the same 192 bytes on each call. The tests rely on it: the image sent and the one
// blockRequest cuts its expected bytes from come from separate calls.
FirmwareImage image() {
    FirmwareImage result;
    result.dataBlocks = kBlocks;
    for (int i = 0; i < kBlocks * kFirmwareBlockSize; ++i)
        result.data.append(char(i * 7 + 1));
    return result;
}

// The payload is the command 41, the block number low byte first, then the 64 data bytes. Block 1
// starts 41 01 00.
QByteArray blockRequest(int number) {
    QByteArray request = hexBytes("41");
    request.append(char(number & 0xFF));
    request.append(char(number >> 8));
    request.append(image().block(number).toByteArray());
    return requestFrame(kAddress, request);
}

// The reply a bootloader with the given fault gives to a request of command.
QByteArray faultyReply(uint8_t command, const QString &fault) {
    // A one-byte reply takes five bytes: prefix, address, command, status and, at index 4, the
    // checksum. Status 00 accepts. The two damaged replies below are cut from this good one, so
    // each has a single defect.
    const QByteArray accepted = replyFrame(kAddress, command, hexBytes("00"));
    if (fault == "refused")
        return replyFrame(kAddress, command, hexBytes("01"));
    // The first four bytes stay intact and the checksum is XORed with a non-zero value, so it
    // cannot match by chance.
    if (fault == "bad checksum")
        return accepted.left(4) + char(accepted[4] ^ 0x5A);
    if (fault == "short reply")
        return accepted.left(4);
    if (fault == "other command")
        return replyFrame(kAddress, uint8_t(command + 1), hexBytes("00"));
    // Reached for a name not listed above. "silent" is handled by the caller, which sends no reply
    // at all.
    return {};
}

} // namespace

class FirmwareUpdateTest : public QObject {
    Q_OBJECT

private:
    // The link takes ownership through its unique_ptr; this raw pointer only gives the tests
    // access. The order of the three members matters: the port has to exist before the link, and
    // the link before the sensor object that refers to it.
    MemoryPort *m_port = new MemoryPort;
    SensorLink m_link{std::unique_ptr<PortAccess>(m_port)};
    TDUT m_dut{m_link};

    // Answers every request as a bootloader would; the start is ignored unansweredStarts times, and
    // the request of faultAt (a block number or kFinish) gets the fault's reply ("silent": none).
    void scriptBootloader(int unansweredStarts, int faultAt, const QString &fault) {
        // Everything is captured by value because the responder outlives this call. The counter
        // lives in the lambda, hence mutable, and starts at 0 for each script.
        m_port->setResponder([=, starts = 0](const QByteArray &request) mutable -> std::optional<QByteArray> {
            const uint8_t command = uint8_t(request[2]);
            // The command is tested first, so only start requests are counted. With
            // unansweredStarts 9 the counter runs 0 to 8 unanswered, and the tenth start gets its
            // reply.
            if (command == CmdBootStart && starts++ < unansweredStarts)
                return std::nullopt;
            const int at =
                command == CmdBootFinish ? kFinish : uint8_t(request[3]) | uint8_t(request[4]) << 8;
            if (command != CmdBootStart && at == faultAt) {
                if (fault == "silent")
                    return std::nullopt;
                return faultyReply(command, fault);
            }
            return replyFrame(kAddress, command, hexBytes("00"));
        });
    }

private slots:
    // Runs before each data row. One port serves the whole class, so the requests logged by the
    // row before must be cleared or the exact comparison in transfer would fail. Opening has to
    // return 0.
    void init() {
        m_port->reset();
        QCOMPARE(m_port->open232(QStringLiteral("memory"), 115200), uint8_t{0});
        m_dut.Address = kAddress;
    }

    void transfer_data() {
        QTest::addColumn<int>("unansweredStarts");
        QTest::addColumn<int>("faultAt");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<FirmwareUpdateResult>("result");
        QTest::addColumn<int>("failedBlock");
        QTest::addColumn<int>("startsSent");
        QTest::addColumn<int>("blocksSent");
        QTest::addColumn<bool>("finishSent");

        // A faultAt of -1 equals no block number and not kFinish either, so all requests are
        // accepted.
        QTest::newRow("done") << 0 << -1 << "" << FirmwareUpdateResult::Done << -1 << 1 << kBlocks << true;
        QTest::newRow("bootloader on the tenth start")
            << 9 << -1 << "" << FirmwareUpdateResult::Done << -1 << 10 << kBlocks << true;
        // Ten starts are the limit: nine ignored ones still lead to a transfer, ten end it before
        // any block is sent.
        QTest::newRow("no bootloader")
            << 10 << -1 << "" << FirmwareUpdateResult::NoBootloader << -1 << 10 << 0 << false;
        const char *faults[] = {"refused", "bad checksum", "short reply", "other command", "silent"};
        for (const char *fault : faults) {
            // One block sent means the faulty one itself: it is not repeated, whatever the fault,
            // and neither the next block nor the finish follows.
            QTest::addRow("first block: %s", fault)
                << 0 << 0 << fault << FirmwareUpdateResult::BlockFailed << 0 << 1 << 1 << false;
            QTest::addRow("last block: %s", fault)
                << 0 << kBlocks - 1 << fault << FirmwareUpdateResult::BlockFailed << kBlocks - 1 << 1
                << kBlocks << false;
            // All blocks were acknowledged by then, so failedBlock stays -1, and the finish
            // request counts as sent although its reply is bad.
            QTest::addRow("finish: %s", fault)
                << 0 << kFinish << fault << FirmwareUpdateResult::FinishFailed << -1 << 1 << kBlocks << true;
        }
    }

    void transfer() {
        QFETCH(int, unansweredStarts);
        QFETCH(int, faultAt);
        QFETCH(QString, fault);
        QFETCH(FirmwareUpdateResult, result);
        QFETCH(int, failedBlock);
        QFETCH(int, startsSent);
        QFETCH(int, blocksSent);
        QFETCH(bool, finishSent);
        scriptBootloader(unansweredStarts, faultAt, fault);

        const FirmwareUpdateOutcome outcome = UpdateFirmware(m_dut, image());

        QCOMPARE(outcome.result, result);
        QCOMPARE(outcome.failedBlock, failedBlock);
        // The parentheses matter: this constructor makes startsSent copies of the start request,
        // where braces would ask for a list of elements.
        QList<QByteArray> expected(startsSent, requestFrame(kAddress, hexBytes("40")));
        for (int i = 0; i < blocksSent; ++i)
            expected.append(blockRequest(i));
        if (finishSent)
            expected.append(requestFrame(kAddress, hexBytes("4200")));
        // Comparing the whole list checks content, order and number together, so a repeated or
        // additional request fails the row as well.
        QCOMPARE(m_port->requests(), expected);
        // The link must be released on the failed outcomes too, or later exchanges would be
        // refused.
        QVERIFY(!m_link.Busy());
    }

    // Progress comes after every acknowledged block, with the link held: a timer's exchange then
    // would be skipped, and one asked for in the middle of a block is refused, not interleaved.
    void theLinkIsHeldAndANestedRequestRefused() {
        scriptBootloader(0, -1, {});
        QList<int> done;
        bool heldDuringProgress = true;
        uint16_t nested = 0;
        const FirmwareUpdateOutcome outcome = UpdateFirmware(
            m_dut, image(),
            [&](int blocksDone, int total) {
                // On a mismatch QCOMPARE returns from the lambda only. The failure is recorded,
                // but the update itself runs on.
                QCOMPARE(total, kBlocks);
                done.append(blocksDone);
                heldDuringProgress = heldDuringProgress && m_link.Busy();
                // Armed after the first block is acknowledged, so the nested request falls into
                // the wait for the reply to the second, block number 1.
                if (blocksDone == 1)
                    m_port->duringNextRead([&] {
                        m_link.TxFrame[2] = CmdIdentify;
                        nested = m_link.Transact(kAddress, 1);
                    });
            },
            [&](int total) { QCOMPARE(total, kBlocks); });

        QCOMPARE(outcome.result, FirmwareUpdateResult::Done);
        QCOMPARE(done, (QList<int>{1, 2, 3}));
        QVERIFY(heldDuringProgress);
        QCOMPARE(nested, uint16_t{kTrLinkBusy});
        // One start, three blocks and one finish make five: the refused request must not have
        // reached the port.
        QCOMPARE(m_port->requests().size(), 1 + kBlocks + 1);
        // Index 2 follows the start and block 0. It is the request that was under way when the
        // nested call wrote to TxFrame, and it must have gone out unchanged.
        QCOMPARE(m_port->requests()[2], blockRequest(1));
        QVERIFY(!m_link.Busy());
    }
};

QTEST_GUILESS_MAIN(FirmwareUpdateTest)
#include "tst_firmware_update.moc"
