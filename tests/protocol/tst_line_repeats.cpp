// Repeats after a line fault on an in-memory port: which requests the transaction sends again after
// a lost or spoilt reply (by the command table's mark), how often, what the port log says, and how
// the fast exchange's fallback joins in; and what a write whose reply was lost does instead (reads
// back what the sensor holds, never sends itself again).

#include "DutFrames.h"
#include "MemoryPort.h"
#include "RecordingHost.h"
#include "codec/Commands.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"

#include <QTest>

using namespace orsa;

namespace {

constexpr uint8_t kAddress = 3;

// The command must be in the command table, as the looked-up entry is used without a check. Four
// bytes of a reply are not data: a reply length of 10 gives 6 data bytes of 0x01 here.
QByteArray validReply(uint8_t command) {
    const std::optional<CommandInfo> info = FindCommand(command);
    return replyFrame(kAddress, command, QByteArray(info->replyLength - 4, '\x01'));
}

// One reply of a pattern: v valid, s silence, c bad checksum, f another command's frame, p port fails.
void script(MemoryPort &port, uint8_t command, const QString &pattern) {
    // Each letter queues exactly one event on the port, in order, so the n-th letter meets the
    // n-th request sent.
    for (const QChar answer : pattern) {
        QByteArray reply = validReply(command);
        switch (answer.toLatin1()) {
        case 's':
            // This continue belongs to the for loop, not to the switch: it skips answerNext below,
            // which would otherwise queue the valid reply as well. The same holds for the port
            // failure.
            port.silenceNext();
            continue;
        case 'c':
            // The last byte is the checksum. XOR with a value other than zero changes it whatever
            // it was, so the reply is spoilt for every command.
            reply[reply.size() - 1] = char(reply[reply.size() - 1] ^ 0x5A);
            break;
        case 'f':
            // The frame is correct in itself and only belongs to another command. An identify
            // request needs a different one, as an identify reply would be valid for it.
            reply = validReply(command == CmdIdentify ? CmdReadFirmwareInfo : CmdIdentify);
            break;
        case 'p':
            port.failAtNextRead();
            continue;
        }
        port.answerNext(reply);
    }
}

} // namespace

// Each row starts in init() with a new port, link and log. repeats() and probingRepeatsNothing()
// call the link's Transact directly and judge its result, the requests that left and the log;
// lostWriteReadsBack() goes through TDUT, where the decision to read back after a lost write
// shows.
class LineRepeatsTest : public QObject {
    Q_OBJECT

private:
    // Not owned: the link takes the port over in init(), so this pointer is good only as long as
    // m_link holds that port.
    MemoryPort *m_port = nullptr;
    std::unique_ptr<SensorLink> m_link;
    QStringList m_log;

    // Matches the part anywhere in a line, case-sensitively.
    QStringList logWith(const QString &part) const { return m_log.filter(part); }

private slots:
    void init() {
        m_port = new MemoryPort;
        m_link = std::make_unique<SensorLink>(std::unique_ptr<PortAccess>(m_port));
        m_port->open(QStringLiteral("memory"), 19200);
        // The port is opened before the log is connected, so lines written while opening do not
        // count; the clear drops those of the row before.
        m_log.clear();
        connect(&m_port->log(), &PortLog::line, this, [this](const QString &line) { m_log << line; });
    }

    void repeats_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("pattern"); // the line's answers, one per request sent
        QTest::addColumn<bool>("fast");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<int>("result"); // -1: the command's reply length
        QTest::addColumn<int>("noReplyLines");
        QTest::addColumn<int>("faultyLines");

        // The transaction returns either a reply length or one of these codes through the same
        // number, so one int column can hold both.
        const int lost = int(kTrNoReply), spoilt = int(kTrBadChecksum), frame = int(kTrBadFrame);
        const int port = int(kTrPortFailure);
        struct Kind {
            const char *name;
            uint8_t command;
        };
        const Kind reads[] = {{"identity", CmdIdentify},        {"live data", CmdReadLiveData},
                              {"settings read", CmdReadPullUp}, {"table rows read", CmdReadTableRows},
                              {"log record", CmdReadLogRecord}, {"log summary", CmdReadLogSummary}};
        // Every row exists once per timing, as the number of attempts and the repeat lines must
        // not depend on whether the exchange began fast.
        for (const bool fast : {false, true}) {
            const char *timing = fast ? "fast" : "protocol";
            for (const Kind &read : reads) {
                const int c = read.command;
                QTest::addRow("%s, %s: answered", read.name, timing) << c << "v" << fast << 1 << -1 << 0 << 0;
                QTest::addRow("%s, %s: one bad checksum", read.name, timing)
                    << c << "cv" << fast << 2 << -1 << 0 << 1;
                QTest::addRow("%s, %s: one lost reply", read.name, timing)
                    << c << "sv" << fast << 2 << -1 << 1 << 0;
                // Both kinds of fault share one budget of repeats: the foreign frame costs the
                // first repeat, the silence the second, and the third request is answered.
                QTest::addRow("%s, %s: two faults", read.name, timing)
                    << c << "fsv" << fast << 3 << -1 << 1 << 1;
                // Only a fault that is followed by a repeat is logged. The last bad checksum has
                // no repeat left, so two of them give one line, and the last fault becomes the
                // result.
                QTest::addRow("%s, %s: three faults, given up", read.name, timing)
                    << c << "csc" << fast << 3 << spoilt << 1 << 1;
                // Three requests, but two lines: the third silence ends the transaction instead of
                // announcing a repeat.
                QTest::addRow("%s, %s: silent sensor", read.name, timing)
                    << c << "sss" << fast << 3 << lost << 2 << 0;
                // A port failure is no line fault: it ends the transaction at the first request
                // and writes neither repeat line.
                QTest::addRow("%s, %s: port fails, not repeated", read.name, timing)
                    << c << "p" << fast << 1 << port << 0 << 0;
            }
            // Staged rows take effect only with the commit: the same rows again change nothing.
            QTest::addRow("table rows staged, %s: bad checksum", timing)
                << int(CmdWriteTableRows) << "cv" << fast << 2 << -1 << 0 << 1;
            // It only opens the sensor for the next request, which it does again.
            QTest::addRow("password check, %s: lost reply", timing)
                << int(CmdCheckPassword) << "sv" << fast << 2 << -1 << 1 << 0;
            const Kind writes[] = {{"settings write", CmdWritePullUp}, {"address write", CmdWriteAddress},
                                   {"table commit", CmdCommitTable},   {"change stamp", CmdSendChangeStamp},
                                   {"firmware block", CmdBootBlock},   {"factory reset", CmdFactoryReset}};
            for (const Kind &write : writes) {
                // The valid reply queued behind the fault is bait: a write wrongly sent again
                // would pick it up and return a reply length instead of the fault. The two rows
                // below use it the same way.
                QTest::addRow("%s, %s: bad checksum, sent once", write.name, timing)
                    << int(write.command) << "cv" << fast << 1 << spoilt << 0 << 0;
                QTest::addRow("%s, %s: lost reply, sent once", write.name, timing)
                    << int(write.command) << "sv" << fast << 1 << lost << 0 << 0;
                QTest::addRow("%s, %s: another frame, sent once", write.name, timing)
                    << int(write.command) << "fv" << fast << 1 << frame << 0 << 0;
            }
        }
    }

    void repeats() {
        QFETCH(int, command);
        QFETCH(QString, pattern);
        QFETCH(bool, fast);
        QFETCH(int, attempts);
        QFETCH(int, result);
        QFETCH(int, noReplyLines);
        QFETCH(int, faultyLines);
        // The timing has to be in place before the transaction. Rows that are not fast keep the
        // timing the port starts with.
        if (fast)
            m_port->setTiming(m_port->timing().fast(2));
        script(*m_port, uint8_t(command), pattern);
        const std::optional<CommandInfo> info = FindCommand(uint8_t(command));
        // The request buffer holds the command in byte 0 and its payload from byte 1. Transact is
        // therefore given 1 + payload bytes, which is 1 for a command without payload.
        m_link->request()[0] = uint8_t(command);
        std::fill_n(m_link->request() + 1, info->payloadBytes, uint8_t(0x05));

        const uint16_t got = m_link->Transact(kAddress, 1 + info->payloadBytes);

        QCOMPARE(int(got), result == -1 ? int(info->replyLength) : result);
        QCOMPARE(m_port->requests().size(), attempts);
        // A repeat must be the same frame byte for byte, not one built anew with other contents.
        for (const QByteArray &request : m_port->requests())
            QCOMPARE(request, m_port->requests().first());
        // The log names the command with two upper-case hex digits, so 10 is looked for as "0A".
        const QString code = QStringLiteral("%1").arg(command, 2, 16, QLatin1Char('0')).toUpper();
        QCOMPARE(logWith(QStringLiteral("Запрос %1: нет ответа, повтор").arg(code)).size(), noReplyLines);
        QCOMPARE(logWith(QStringLiteral("Запрос %1: ответ с ошибкой, повтор").arg(code)).size(), faultyLines);
        // The numbering runs over both kinds of fault: for "fsv" the faulty reply is repeat 1 of 2
        // and the silence 2 of 2. Any other log line with this word would fail here, as it would
        // lack the number.
        QStringList numbered = logWith(QStringLiteral("повтор"));
        for (int i = 0; i < numbered.size(); ++i)
            QVERIFY2(numbered[i].endsWith(QStringLiteral("повтор %1 из 2").arg(i + 1)),
                     qPrintable(numbered[i]));
        // A fast exchange that met a fault falls back before it repeats: the repeats run on the
        // protocol's timing, and the fallback is said once.
        const bool fellBack = fast && pattern[0] != 'v' && pattern[0] != 'p';
        // The fallback depends on the first answer alone, not on a repeat following: a fast write
        // answered with "cv" is sent once and still reports the fallback.
        QCOMPARE(logWith(QStringLiteral("быстрый обмен выключен")).size(), fellBack ? 1 : 0);
        // Starts at 1 because the first read may still be fast; with a single read there is
        // nothing to check.
        for (int i = 1; i < m_port->readTimings().size(); ++i)
            QVERIFY(!m_port->readTimings()[i].fastReply);
    }

    // A search asks silent addresses on purpose: nothing is repeated while it probes.
    void probingRepeatsNothing() {
        // A named object, so that probing lasts until the end of the test; a temporary would be
        // gone before the request is sent.
        const SensorLink::Probing probing(*m_link);
        script(*m_port, CmdIdentify, QStringLiteral("cv"));
        m_link->request()[0] = CmdIdentify;
        QCOMPARE(int(m_link->Transact(kAddress, 1)), int(kTrBadChecksum));
        QCOMPARE(m_port->requests().size(), 1);
        QVERIFY(logWith(QStringLiteral("повтор")).isEmpty());
    }

    // A settings write whose reply was lost: the sensor is asked what it holds, the write is never
    // sent again, and it counts as done only when the sensor holds the new value.
    void lostWriteReadsBack_data() {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QByteArray>("readBackData"); // empty: the read-back gets no reply
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<int>("reports");
        const QString held = QStringLiteral("ответ потерян, прочитано обратно: датчик принял запись");
        const QString notHeld =
            QStringLiteral("ответ потерян, прочитано обратно: запись не принята, не повторяется");
        QTest::newRow("pull-up taken") << "pullup" << hexBytes("01") << true << held << 0;
        QTest::newRow("pull-up not taken") << "pullup" << hexBytes("00") << false << notHeld << 1;
        // No answer to the read-back counts like an old value: the write is not known to have been
        // taken, so it is reported as failed.
        QTest::newRow("pull-up, read-back unanswered") << "pullup" << QByteArray() << false << notHeld << 1;
        QTest::newRow("output mode taken") << "mode" << hexBytes("020203 07D000") << true << held << 0;
        QTest::newRow("output mode not taken")
            << "mode" << hexBytes("000203 07D000") << false << notHeld << 1;
        // The identify reply gives the filter in its third byte and the maximum after it, high
        // byte first: 0x0BB8 is the 3000 written below.
        QTest::newRow("filter and maximum taken")
            << "filter" << hexBytes("000209 0BB800") << true << held << 0;
        // Both values of the one write must match. The filter is 9 as asked, but 0x07D0 is 2000,
        // not 3000, so the write is not done.
        QTest::newRow("filter taken, maximum not")
            << "filter" << hexBytes("000209 07D000") << false << notHeld << 1;
        // Low byte first here, unlike the maximum: 0x2C + 0x01 * 256 = 300.
        QTest::newRow("delta taken") << "delta" << hexBytes("2C01") << true << held << 0;
        QTest::newRow("delta not taken") << "delta" << hexBytes("0000") << false << notHeld << 1;
    }

    void lostWriteReadsBack() {
        QFETCH(QString, write);
        QFETCH(QByteArray, readBackData);
        QFETCH(bool, done);
        QFETCH(QString, logged);
        QFETCH(int, reports);
        // Declared before the TDUT that points to it, so it outlives it.
        RecordingHost host;
        TDUT dut(*m_link);
        dut.Address = kAddress;
        dut.setHost(&host);
        // These writes are preceded by a password check and, once taken, followed by a change
        // stamp; the delta write has neither.
        const bool guarded = write != "delta";
        struct Write {
            uint8_t command;
            uint8_t readBack;
            std::function<bool(TDUT &)> run;
        };
        const std::map<QString, Write> writes{
            {"pullup", {CmdWritePullUp, CmdReadPullUp, [](TDUT &d) { return d.WritePullUp(true); }}},
            {"mode", {CmdWriteOutMode, CmdIdentify, [](TDUT &d) { return d.WriteOutMode(2); }}},
            {"filter",
             {CmdWriteFilterAndFreqMax, CmdIdentify,
              [](TDUT &d) { return d.WriteFilterAndFreqMax(9, 3000); }}},
            {"delta", {CmdWriteDeltaStab, CmdReadDeltaStab, [](TDUT &d) { return d.WriteDeltaStab(300); }}},
        };
        const Write &w = writes.at(write);
        // Replies are handed out in the order queued: password, write, read-back, stamp. A
        // password reply queued for the delta write would be taken as the answer to the write
        // itself.
        if (guarded)
            m_port->answerNext(replyFrame(kAddress, CmdCheckPassword, hexBytes("00")));
        // "Lost" includes a reply that came but does not check out. The frame is five bytes long
        // with one data byte, so left(4) drops just the checksum.
        m_port->answerNext(replyFrame(kAddress, w.command, hexBytes("FF")).left(4) + char(0x00)); // spoilt
        // The read-back is a read and is itself repeated, so it takes three silences. With fewer,
        // a repeat would receive the stamp's reply queued next.
        if (readBackData.isEmpty())
            script(*m_port, w.readBack, QStringLiteral("sss"));
        else
            m_port->answerNext(replyFrame(kAddress, w.readBack, readBackData));
        // Queued for every row, though a row whose write failed, or the delta write, leaves it
        // unused.
        m_port->answerNext(replyFrame(kAddress, CmdSendChangeStamp, hexBytes("00")));

        QCOMPARE(w.run(dut), done);

        QStringList commands;
        for (const QByteArray &request : m_port->requests())
            commands << QString::number(uint8_t(request[2]), 16);
        // Byte 2 of a request is its command. One count of 1 proves that the write was not sent
        // again, whatever the read-back said.
        QCOMPARE(commands.count(QString::number(w.command, 16)), 1);
        QCOMPARE(commands.count(QString::number(w.readBack, 16)), readBackData.isEmpty() ? 3 : 1);
        // The stamp follows only a write that the sensor proved to hold; a failed one must not
        // leave a mark of a change.
        QCOMPARE(commands.count(QString::number(CmdSendChangeStamp, 16)), done && write != "delta" ? 1 : 0);
        QCOMPARE(logWith(logged).size(), 1);
        // A write confirmed by the read-back is silent towards the user and leaves its trace only
        // in the log; a failed one is reported once.
        QCOMPARE(host.texts().size(), reports);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated meta-object code has to be
// included after it.
QTEST_GUILESS_MAIN(LineRepeatsTest)
#include "tst_line_repeats.moc"
