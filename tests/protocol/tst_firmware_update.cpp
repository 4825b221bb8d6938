// A firmware update against a scripted bootloader on an in-memory port: the exact requests (start,
// blocks, finish), what a refusal ends, how lost acknowledgements are got past or end the transfer
// with the sensor in its bootloader, and the link held meanwhile.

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
        m_port->setResponder([=, starts = 0](const QByteArray &request) mutable -> std::optional<QByteArray> {
            const uint8_t command = uint8_t(request[2]);
            if (command == CmdIdentify) // not the identification's reply: it shows no new firmware
                return replyFrame(kAddress, command, hexBytes("00"));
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
    void init() {
        m_port->reset();
        QCOMPARE(m_port->open(QStringLiteral("memory"), 115200), uint8_t{0});
        m_dut.Address = kAddress;
    }

    // The requests as words: S start, B<n> block n, F finish, I identification.
    static QList<QByteArray> requests(const QString &words) {
        QList<QByteArray> list;
        for (const QString &word : words.split(' ', Qt::SkipEmptyParts)) {
            if (word == "S")
                list.append(requestFrame(kAddress, hexBytes("40")));
            else if (word == "F")
                list.append(requestFrame(kAddress, hexBytes("4200")));
            else if (word == "I")
                list.append(requestFrame(kAddress, hexBytes("93")));
            else
                list.append(blockRequest(word.mid(1).toInt()));
        }
        return list;
    }

    void transfer_data() {
        QTest::addColumn<int>("unansweredStarts");
        QTest::addColumn<int>("faultAt");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<FirmwareUpdateResult>("result");
        QTest::addColumn<int>("failedBlock");
        QTest::addColumn<QString>("sent");

        QTest::newRow("done") << 0 << -1 << "" << FirmwareUpdateResult::Done << -1 << "S B0 B1 B2 F";
        QTest::newRow("bootloader on the tenth start")
            << 9 << -1 << "" << FirmwareUpdateResult::Done << -1 << "S S S S S S S S S S B0 B1 B2 F";
        QTest::newRow("no bootloader")
            << 10 << -1 << "" << FirmwareUpdateResult::NoBootloader << -1 << "S S S S S S S S S S";
        // A refusal is the bootloader's word: the update ends there.
        QTest::newRow("first block: refused")
            << 0 << 0 << "refused" << FirmwareUpdateResult::BlockFailed << 0 << "S B0";
        QTest::newRow("last block: refused")
            << 0 << kBlocks - 1 << "refused" << FirmwareUpdateResult::BlockFailed << kBlocks - 1
            << "S B0 B1 B2";
        QTest::newRow("finish: refused")
            << 0 << kFinish << "refused" << FirmwareUpdateResult::FinishFailed << -1 << "S B0 B1 B2 F";
        // A block whose acknowledgement is lost every time: sent three times, then the whole update
        // once more from the start, then the sensor is left in its bootloader.
        const char *lineFaults[] = {"bad checksum", "short reply", "other command", "silent"};
        for (const char *fault : lineFaults) {
            QTest::addRow("first block: %s", fault)
                << 0 << 0 << fault << FirmwareUpdateResult::Interrupted << 0 << "S B0 B0 B0 S B0 B0 B0";
            QTest::addRow("last block: %s", fault)
                << 0 << kBlocks - 1 << fault << FirmwareUpdateResult::Interrupted << kBlocks - 1
                << "S B0 B1 B2 B2 B2 S B0 B1 B2 B2 B2";
            // The identification (answered with a status reply here) does not show the new firmware.
            QTest::addRow("finish: %s", fault) << 0 << kFinish << fault << FirmwareUpdateResult::FinishFailed
                                               << -1 << "S B0 B1 B2 F I F I F";
        }
    }

    void transfer() {
        QFETCH(int, unansweredStarts);
        QFETCH(int, faultAt);
        QFETCH(QString, fault);
        QFETCH(FirmwareUpdateResult, result);
        QFETCH(int, failedBlock);
        QFETCH(QString, sent);
        scriptBootloader(unansweredStarts, faultAt, fault);

        const FirmwareUpdateOutcome outcome = UpdateFirmware(m_dut, image());

        QCOMPARE(outcome.result, result);
        QCOMPARE(outcome.failedBlock, failedBlock);
        QCOMPARE(m_port->requests(), requests(sent));
        QVERIFY(!m_link.Busy());
    }

    // A bootloader that takes blocks strictly in order (as the sensor's does) on a line that loses
    // single replies or requests: which request of the exchange (counted from 0) meets the fault, and
    // whether the request arrived (only its reply was spoilt) or was lost on its way.
    void lostAcknowledgements_data() {
        QTest::addColumn<QList<int>>("spoilt");  // replies spoilt after the request was taken
        QTest::addColumn<QList<int>>("unheard"); // requests lost before the bootloader
        QTest::addColumn<FirmwareUpdateResult>("result");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QStringList>("log");
        const QString resent = QStringLiteral("Блок 2: подтверждение потеряно, блок отправлен снова");
        const QString held =
            QStringLiteral("Блок 2 отклонён загрузчиком: он принял его в первый раз и ждёт следующий");
        QTest::newRow("block taken, reply spoilt: refused again, the next block proves it")
            << QList<int>{2} << QList<int>{} << FirmwareUpdateResult::Done << "S B0 B1 B1 B2 F"
            << QStringList{resent, held};
        QTest::newRow("block never arrived: taken the second time")
            << QList<int>{} << QList<int>{2} << FirmwareUpdateResult::Done << "S B0 B1 B1 B2 F"
            << QStringList{resent};
        QTest::newRow("block lost twice, taken the third time")
            << QList<int>{} << QList<int>{2, 3} << FirmwareUpdateResult::Done << "S B0 B1 B1 B1 B2 F"
            << QStringList{resent, resent};
        QTest::newRow("block lost three times: the update starts again and gets through")
            << QList<int>{} << QList<int>{2, 3, 4} << FirmwareUpdateResult::Done
            << "S B0 B1 B1 B1 S B0 B1 B2 F"
            << QStringList{resent, resent,
                           QStringLiteral("Блок 2 не подтверждён: обновление начато снова с первого блока")};
        QTest::newRow("finish taken, reply spoilt: the new firmware answers the identification")
            << QList<int>{4} << QList<int>{} << FirmwareUpdateResult::Done << "S B0 B1 B2 F I"
            << QStringList{
                   QStringLiteral("Завершение: подтверждение потеряно, датчик уже работает с новым ПО")};
        QTest::newRow("finish never arrived: the bootloader still waits, asked again")
            << QList<int>{} << QList<int>{4} << FirmwareUpdateResult::Done << "S B0 B1 B2 F I F"
            << QStringList{QStringLiteral("Завершение: подтверждение потеряно, запрос отправлен снова")};
    }

    void lostAcknowledgements() {
        QFETCH(QList<int>, spoilt);
        QFETCH(QList<int>, unheard);
        QFETCH(FirmwareUpdateResult, result);
        QFETCH(QString, sent);
        QFETCH(QStringList, log);
        QStringList lines;
        const QObject receiver;
        connect(&m_port->log(), &PortLog::line, &receiver, [&](const QString &line) {
            if (!line.contains(QStringLiteral("Запрос"))) // the transaction's own lines
                lines << line;
        });
        m_port->setResponder([=, index = 0, expected = 0, active = false](
                                 const QByteArray &request) mutable -> std::optional<QByteArray> {
            const int at = index++;
            if (unheard.contains(at))
                return std::nullopt;
            const uint8_t command = uint8_t(request[2]);
            QByteArray data = hexBytes("00");
            if (command == CmdBootStart) {
                active = true;
                expected = 0;
            } else if (command == CmdBootBlock) {
                const int number = uint8_t(request[3]) | uint8_t(request[4]) << 8;
                if (number == expected)
                    ++expected;
                else
                    data = hexBytes("01");
            } else if (command == CmdBootFinish) {
                if (!active)
                    return std::nullopt; // the new firmware does not know the request
                active = false;
            } else if (command == CmdIdentify) {
                data = hexBytes("00020307D0") + (active ? hexBytes("01") : hexBytes("00"));
            }
            QByteArray reply = replyFrame(kAddress, command, data);
            if (spoilt.contains(at))
                reply[reply.size() - 1] = char(reply[reply.size() - 1] ^ 0x5A);
            return reply;
        });

        const FirmwareUpdateOutcome outcome = UpdateFirmware(m_dut, image());

        QCOMPARE(outcome.result, result);
        QCOMPARE(m_port->requests(), requests(sent));
        QCOMPARE(lines.size(), log.size());
        for (int i = 0; i < log.size(); ++i)
            QVERIFY2(lines[i].endsWith(log[i]), qPrintable(lines[i]));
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
                QCOMPARE(total, kBlocks);
                done.append(blocksDone);
                heldDuringProgress = heldDuringProgress && m_link.Busy();
                if (blocksDone == 1)
                    m_port->duringNextRead([&] {
                        m_link.request()[0] = CmdIdentify;
                        nested = m_link.Transact(kAddress, 1);
                    });
            },
            [&](int total) { QCOMPARE(total, kBlocks); });

        QCOMPARE(outcome.result, FirmwareUpdateResult::Done);
        QCOMPARE(done, (QList<int>{1, 2, 3}));
        QVERIFY(heldDuringProgress);
        QCOMPARE(nested, uint16_t{kTrLinkBusy});
        QCOMPARE(m_port->requests().size(), 1 + kBlocks + 1);
        QCOMPARE(m_port->requests()[2], blockRequest(1));
        QVERIFY(!m_link.Busy());
    }
};

QTEST_GUILESS_MAIN(FirmwareUpdateTest)
#include "tst_firmware_update.moc"
