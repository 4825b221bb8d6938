// The serial link against a scripted pseudo-terminal peer: opening, failures, sending, end-of-reply
// detection, speed changes, and the rule that a late result never reaches a later caller.

#include "ScriptedPty.h"
#include "serial/PortFault.h"
#include "serial/SerialLink.h"
#include "tests/support/Bytes.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

using namespace orsa;
using orsa::testing::bytes;

namespace {} // namespace

// Drives a real SerialLink against a pseudo-terminal whose far end the test scripts, so the
// timings are real and the checks leave room for delays. Results show in the return codes, the log
// lines and what the peer received. For open, send and setSpeed 0 is success and 255 failure; read
// gives the byte count, with 0 for silence and 0xFFFF for failure.
class SerialLinkTest : public QObject {
    Q_OBJECT

private:
    // Log lines of the current link in the order they were delivered. A test that compares the
    // whole list has to clear it first if earlier calls have logged.
    QStringList m_log;
    SerialLink *m_link = nullptr;

    // Matches the end of a line because the worker's lines start with a time. The text looked for
    // must therefore run to the last character of the line.
    bool logContains(const QString &text) const {
        for (const QString &line : m_log)
            if (line.endsWith(text))
                return true;
        return false;
    }

private slots:
    // Qt Test calls this before each test and each table row, so no open port, busy state or log
    // line carries over.
    void init() {
        m_log.clear();
        m_link = new SerialLink;
        // With this as the context object the lambda runs in the test's thread whichever thread
        // emits the line, so m_log needs no lock. A line emitted from another thread arrives once
        // events are processed.
        connect(&m_link->log(), &PortLog::line, this, [this](const QString &line) { m_log << line; });
    }

    void cleanup() {
        // Cleanup also runs after a failed check, which leaves the test early and may leave the
        // port open. A closed link is not closed again, since that logs an error line.
        if (m_link->isOpen())
            m_link->close();
        delete m_link;
        m_link = nullptr;
    }

    void openingAMissingPortFailsWithTheWorkerLines() {
        const QString name = QStringLiteral("/dev/orsa-no-such-port");
        QCOMPARE(m_link->open(name, 19200), uint8_t{255});
        QVERIFY(!m_link->isOpen());
        QVERIFY(
            logContains(QStringLiteral("Инициализация порта ввода\\вывода ") + name + QStringLiteral("...")));
        QVERIFY(logContains(QStringLiteral("1 Ошибка инициализация порта ввода/вывода ") + name));
        // A failed open leaves the state at PsFailed, whereas a read that meets silence ends at
        // PsIdle.
        QCOMPARE(m_link->PortState(), uint8_t{PsFailed});
    }

    // The number in call picks a case of the switch in the test, so a new row needs a case of its
    // own there.
    void callsOnAClosedPortFailAndSaySo_data() {
        QTest::addColumn<int>("call");
        QTest::addColumn<QString>("line");
        QTest::newRow("send") << 0 << QStringLiteral("rs232send: ошибка, порт не открыт.");
        QTest::newRow("read") << 1 << QStringLiteral("rs232rd: ошибка, порт не открыт.");
        QTest::newRow("setSpeed") << 2 << QStringLiteral("rs232conf: ошибка, порт не открыт.");
        QTest::newRow("close") << 3 << QStringLiteral("Ошибка close232(). Поток не существует.");
    }

    void callsOnAClosedPortFailAndSaySo() {
        QFETCH(int, call);
        QFETCH(QString, line);
        uint8_t buffer[256] = {};
        const uint8_t frame[4] = {0x31, 0xFF, 0x93, 0x07};
        switch (call) {
        case 0:
            QCOMPARE(m_link->send(frame, 4), uint8_t{255});
            break;
        case 1:
            // 0xFFFF keeps a failed read apart from 0, which means that nothing came in.
            QCOMPARE(m_link->read(buffer, 100), uint16_t{0xFFFF});
            break;
        case 2:
            QCOMPARE(m_link->setSpeed(9600), uint8_t{255});
            break;
        case 3:
            m_link->close();
            break;
        }
        // These lines come from the calls themselves and carry no time prefix.
        QCOMPARE(m_log, QStringList{line});
        QVERIFY(!m_link->isBusy());
    }

    void openSendReceiveClose() {
        ScriptedPty peer;
        QVERIFY(peer.isValid());
        QCOMPARE(m_link->open(peer.path(), 19200), uint8_t{0});
        QVERIFY(m_link->isOpen());
        QCOMPARE(peer.clientSpeed(), 19200);
        QVERIFY(logContains(QStringLiteral("Подключение к ") + peer.path() + QStringLiteral(" - успех!")));

        const QByteArray reply = bytes({0x3E, 0x01, 0x93, 0x00, 0x01, 0x02, 0x07, 0xD0, 0x00, 0x55});
        // The answer is set up before the send; otherwise the request could reach the peer before
        // it had anything to reply with.
        peer.answerNextRequest({{5, reply}});
        const uint8_t request[9] = {0x31, 0x01, 0x93, 0xAB, 0x00, 0x10, 0xFF, 0x0A, 0x5C};
        QCOMPARE(m_link->send(request, 9), uint8_t{0});
        QVERIFY(logContains(QStringLiteral("Send(9): 31 01 93 AB 00 10 FF 0A 5C")));
        // A send that returned 0 does not prove that the peer has read the bytes yet, hence the
        // wait before they are compared.
        QVERIFY(peer.waitForReceived(9, 1000));
        QCOMPARE(peer.received(), QByteArray(reinterpret_cast<const char *>(request), 9));

        uint8_t buffer[256] = {};
        QCOMPARE(m_link->read(buffer, 100), uint16_t(reply.size()));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(buffer), reply.size()), reply);
        QVERIFY(logContains(QStringLiteral("Recv(10): 3E 01 93 00 01 02 07 D0 00 55")));

        m_link->close();
        QVERIFY(!m_link->isOpen());
        QVERIFY(logContains(QStringLiteral("Поток завершен")));
        // Drops the lines of the session, so the exact comparison below sees those of the second
        // close alone.
        m_log.clear();
        m_link->close();
        QCOMPARE(m_log, QStringList{QStringLiteral("Ошибка close232(). Поток не существует.")});
    }

    void maskedBytesStayOutOfTheLog() {
        ScriptedPty peer;
        QCOMPARE(m_link->open(peer.path(), 19200), uint8_t{0});
        const uint8_t request[8] = {0x31, 0x01, 0xAA, 0x31, 0x32, 0x33, 0x34, 0x9C};
        // The mask starts at index 3 and covers 4 bytes: 31 32 33 34 at indexes 3 to 6 are logged
        // as **, while the three bytes before them and 9C at index 7 stay readable.
        QCOMPARE(m_link->send(request, 8, LogMask{3, 4}), uint8_t{0});
        QVERIFY(logContains(QStringLiteral("Send(8): 31 01 AA ** ** ** ** 9C")));
        // The line itself still carries the real bytes.
        QVERIFY(peer.waitForReceived(8, 1000));
        QCOMPARE(peer.received(), QByteArray(reinterpret_cast<const char *>(request), 8));
    }

    // A second open returns 0 yet changes nothing, so the return code does not tell the caller
    // which port is held. The evidence is the empty log, the speed still at 19200 and the frame
    // that reaches the first peer.
    void openingAnOpenPortKeepsTheOldOne() {
        ScriptedPty first;
        ScriptedPty second;
        QCOMPARE(m_link->open(first.path(), 19200), uint8_t{0});
        m_log.clear();
        QCOMPARE(m_link->open(second.path(), 9600), uint8_t{0});
        QVERIFY(m_log.isEmpty());
        QCOMPARE(first.clientSpeed(), 19200);
        const uint8_t request[4] = {0x31, 0xFF, 0x93, 0x07};
        QCOMPARE(m_link->send(request, 4), uint8_t{0});
        // The wait gives the frame time to arrive. Checked straight after the send, the second
        // peer could look empty while the frame was still on its way.
        QVERIFY(first.waitForReceived(4, 1000));
        QVERIFY(second.received().isEmpty());
    }

    void silenceGivesAnEmptyReplyAfterTheFirstByteWait() {
        ScriptedPty peer;
        QCOMPARE(m_link->open(peer.path(), 19200), uint8_t{0});
        uint8_t buffer[256] = {};
        QElapsedTimer clock;
        clock.start();
        // Silence is a result and not a failure: the count is 0, and the state goes back to
        // PsIdle.
        QCOMPARE(m_link->read(buffer, 100), uint16_t{0});
        // Twelve sleeps of 10 ms for a 100 ms time-out, plus the pause after the read.
        QVERIFY2(clock.elapsed() >= 120, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(logContains(QStringLiteral("Ответа не дождались")));
        QCOMPARE(m_link->PortState(), uint8_t{PsIdle});
    }

    // A reply ends after 20 ms of silence. The gaps of 8 and 45 stand well clear of that limit,
    // because real timers can run late.
    void replySplitByAGap_data() {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<bool>("oneReply");
        QTest::newRow("gap under 20 ms joins") << 8 << true;
        QTest::newRow("gap over 20 ms splits") << 45 << false;
    }

    void replySplitByAGap() {
        QFETCH(int, gapMs);
        QFETCH(bool, oneReply);
        ScriptedPty peer;
        QCOMPARE(m_link->open(peer.path(), 19200), uint8_t{0});
        const QByteArray head = bytes({0x3E, 0x01, 0x06, 0x15});
        const QByteArray tail = bytes({0x10, 0x02, 0x20, 0x03, 0x44});
        peer.answerNextRequest({{2, head}, {gapMs, tail}});
        const uint8_t request[4] = {0x31, 0x01, 0x06, 0x00};
        QCOMPARE(m_link->send(request, 4), uint8_t{0});
        uint8_t buffer[256] = {};
        const uint16_t first = m_link->read(buffer, 100);
        if (oneReply) {
            QCOMPARE(first, uint16_t(head.size() + tail.size()));
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(buffer), first), head + tail);
        } else {
            // The first read returns the 4 bytes of the head without waiting for the rest; the
            // second has a first-byte wait of its own, 120 ms, and picks up the 5 bytes of the
            // tail.
            QCOMPARE(first, uint16_t(head.size()));
            const uint16_t rest = m_link->read(buffer, 100);
            QCOMPARE(rest, uint16_t(tail.size()));
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(buffer), rest), tail);
        }
    }

    void speedChangeReachesTheLine() {
        ScriptedPty peer;
        // The port opens at a speed that is not in the list below, so each setSpeed is a real
        // change.
        QCOMPARE(m_link->open(peer.path(), 9600), uint8_t{0});
        QCOMPARE(peer.clientSpeed(), 9600);
        for (uint32_t speed : {19200u, 38400u, 57600u, 115200u}) {
            QCOMPARE(m_link->setSpeed(speed), uint8_t{0});
            // Checked with no wait in between: setSpeed must not return before the new speed is
            // set on the device.
            QCOMPARE(peer.clientSpeed(), int(speed));
            QVERIFY(logContains(QStringLiteral("Conf: speed ") + QString::number(speed)));
        }
        QVERIFY(m_link->isOpen());
    }

    void portBusyWhileAReceiveWaits() {
        ScriptedPty peer;
        QCOMPARE(m_link->open(peer.path(), 19200), uint8_t{0});
        bool busySeen = false;
        QTimer probe;
        // The probe lives in the thread that calls read, so its time-out is delivered only if read
        // processes events while it waits. Slots can therefore run in the middle of a read, and
        // callers of the link must be ready for that.
        connect(&probe, &QTimer::timeout, this, [&] { busySeen = busySeen || m_link->isBusy(); });
        probe.start(5);
        uint8_t buffer[256] = {};
        QCOMPARE(m_link->read(buffer, 100), uint16_t{0});
        probe.stop();
        QVERIFY(busySeen);
        QVERIFY(!m_link->isBusy());
    }

    // The caller gives up while the worker carries on, so late bytes can turn up during the next
    // read. The times leave a window for this: the caller waits 500 x 2 = 1000 ms, the worker
    // (1200 / 10 + 2) x 10 = 1220 ms, and the reply comes between the two, at 1150.
    void aLateResultNeverReachesTheNextCaller() {
        ScriptedPty peer;
        QCOMPARE(m_link->open(peer.path(), 19200), uint8_t{0});
        const uint8_t request[4] = {0x31, 0x01, 0x93, 0x00};
        // The reply comes after the caller's wait (500 sleeps of 2 ms) is over, but within the
        // worker's first-byte wait for a 1200 ms time-out.
        peer.answerNextRequest({{1150, bytes({0x3E, 0x01, 0x93, 0x00, 0x11})}});
        QCOMPARE(m_link->send(request, 4), uint8_t{0});
        uint8_t buffer[256] = {};
        QCOMPARE(m_link->read(buffer, 1200), uint16_t{0xFFFF});
        // For the caller the link is free again as soon as its wait is over, though the worker
        // still has the abandoned receive to finish.
        QVERIFY(!m_link->isBusy());
        // Fills the buffer with a value that the late reply does not contain, so even one byte
        // copied into it would show.
        std::fill(std::begin(buffer), std::end(buffer), uint8_t{0xEE});
        // The worker finishes the abandoned receive first; its bytes must not appear here.
        const uint16_t next = m_link->read(buffer, 100);
        QCOMPARE(next, uint16_t{0});
        QCOMPARE(buffer[0], uint8_t{0xEE});
        // Proves that the worker did receive the five late bytes; without this the test would also
        // pass if they had never come.
        QVERIFY(logContains(QStringLiteral("Recv(5): 3E 01 93 00 11")));
    }

    void theVanishedPortFailsTheNextSend() {
        ScriptedPty peer;
        QCOMPARE(m_link->open(peer.path(), 19200), uint8_t{0});
        peer.hangUp();
        const uint8_t request[4] = {0x31, 0x01, 0x93, 0x00};
        uint8_t buffer[256] = {};
        // Whichever call notices first, the link ends up closed and reports failure, never hangs.
        const bool sent = m_link->send(request, 4) == 0;
        // After a refused send there is nothing to read, and 0xFFFF takes the place of a result.
        // That value fails the check below if the link is still open, so a send that fails on a
        // vanished port must have closed the link.
        const uint16_t read = sent ? m_link->read(buffer, 100) : 0xFFFF;
        if (m_link->isOpen()) {
            QCOMPARE(read, uint16_t{0});
            QCOMPARE(m_link->send(request, 4), uint8_t{255});
        }
        // The loss may be noticed a little after the calls return, so the check is repeated for up
        // to 3 s while events are processed.
        QTRY_VERIFY_WITH_TIMEOUT(!m_link->isOpen(), 3000);
        QCOMPARE(m_link->send(request, 4), uint8_t{255});
        QVERIFY(logContains(QStringLiteral("rs232send: ошибка, порт не открыт.")));
    }

    // Bytes that wait on the line before the port is opened were meant for an earlier session.
    void staleInputIsClearedAtOpen() {
        ScriptedPty peer;
        peer.writeNow(bytes({0x3E, 0x01, 0x93, 0x00, 0x11}));
        QCOMPARE(m_link->open(peer.path(), 19200), uint8_t{0});
        const QByteArray reply = bytes({0x3E, 0x01, 0x06, 0x15, 0x44});
        peer.answerNextRequest({{2, reply}});
        const uint8_t request[4] = {0x31, 0x01, 0x06, 0x00};
        QCOMPARE(m_link->send(request, 4), uint8_t{0});
        uint8_t buffer[256] = {};
        QCOMPARE(m_link->read(buffer, 100), uint16_t(reply.size()));
        // The stale frame is five bytes long as well, so the count alone could not tell the two
        // apart; the contents do.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(buffer), reply.size()), reply);
    }

    // Whoever the worker's failure notice releases finds the link closed already. A speed the port
    // cannot take fails the worker for sure.
    void thePortIsClosedWhenItsFailureIsTold() {
        ScriptedPty peer;
        QCOMPARE(m_link->open(peer.path(), 19200), uint8_t{0});
        bool told = false;
        // Starts as true so that the test cannot pass by default: it turns false only if the
        // handler runs and finds the link closed at that moment.
        bool openWhenTold = true;
        connect(&m_link->log(), &PortLog::line, this, [&](const QString &line) {
            if (line.endsWith(QStringLiteral("ser.config error!"))) {
                told = true;
                openWhenTold = m_link->isOpen();
            }
        });
        QCOMPARE(m_link->setSpeed(0), uint8_t{255});
        QVERIFY(!m_link->isOpen());
        QVERIFY(told);
        QVERIFY(!openWhenTold);
    }

    // The number in setup picks a case of the switch in the test, which prepares the holder where
    // one is needed and chooses the name to open.
    void openFailuresNameTheirCause_data() {
        QTest::addColumn<int>("setup");
        QTest::addColumn<int>("fault");
        QTest::newRow("missing device") << 0 << int(PortFault::NotFound);
        QTest::newRow("plain name of a missing device") << 1 << int(PortFault::NotFound);
        QTest::newRow("a file") << 2 << int(PortFault::NotSerialPort);
        QTest::newRow("held by another link") << 3 << int(PortFault::Busy);
        // One device under two names is still one device: the lock follows the device.
        QTest::newRow("held by its device path, opened through a link") << 4 << int(PortFault::Busy);
        QTest::newRow("held through a link, opened by its device path") << 5 << int(PortFault::Busy);
        QTest::newRow("held through one link, opened through another") << 6 << int(PortFault::Busy);
        // Unlike the file in row 2, /dev/null is a character device, so the kind of path does not
        // give it away; the cause must still come out the same.
        QTest::newRow("a device that is no terminal") << 7 << int(PortFault::NotSerialPort);
    }

    void openFailuresNameTheirCause() {
        QFETCH(int, setup);
        QFETCH(int, fault);
        ScriptedPty peer;
        SerialLink holder;
        QTemporaryFile file;
        QVERIFY(file.open());
        QTemporaryDir links;
        QVERIFY(links.isValid());
        const QString link = links.filePath(QStringLiteral("by-id-adapter"));
        const QString otherLink = links.filePath(QStringLiteral("by-path-adapter"));
        QVERIFY(QFile::link(peer.path(), link));
        // A link to a link: otherLink leads to link, which leads to the peer's device. Setup 6
        // holds the port through one and opens it through the other, so the lock has to follow the
        // whole chain.
        QVERIFY(QFile::link(link, otherLink));
        QString name;
        switch (setup) {
        case 0:
            name = QStringLiteral("/dev/orsa-no-such-port");
            break;
        case 1:
            name = QStringLiteral("tank.csv"); // stands for /dev/tank.csv
            break;
        case 2:
            name = file.fileName();
            break;
        case 3:
            QCOMPARE(holder.open(peer.path(), 19200), uint8_t{0});
            name = peer.path();
            break;
        case 4:
            QCOMPARE(holder.open(peer.path(), 19200), uint8_t{0});
            name = link;
            break;
        case 5:
            QCOMPARE(holder.open(link, 19200), uint8_t{0});
            name = peer.path();
            break;
        case 6:
            QCOMPARE(holder.open(link, 19200), uint8_t{0});
            name = otherLink;
            break;
        case 7:
            name = QStringLiteral("/dev/null");
            break;
        }
        // open returns the same 255 for each of these causes; openFault, read after the failure,
        // tells them apart.
        QCOMPARE(m_link->open(name, 19200), uint8_t{255});
        QCOMPARE(int(m_link->openFault()), fault);
        QVERIFY(!m_link->isOpen());
        // The holder is open in setups 3 to 6 alone, and closing a link that is not open logs an
        // error.
        if (holder.isOpen())
            holder.close();
    }

    // The access rights decide between a lock held by another program and a refusal by the system;
    // a test running as root cannot make a real device it may not open.
    void openFailureCause_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("characterDevice");
        QTest::addColumn<bool>("accessible");
        QTest::addColumn<int>("report");
        QTest::addColumn<int>("fault");
        const int notFound = int(PortOpenReport::DeviceNotFound);
        const int permission = int(PortOpenReport::Permission);
        const int other = int(PortOpenReport::Other);
        // A report of a missing device decides the matter even though the facts say that the path
        // exists and may be opened.
        QTest::newRow("reported missing") << true << true << true << notFound << int(PortFault::NotFound);
        QTest::newRow("no such path") << false << false << false << other << int(PortFault::NotFound);
        QTest::newRow("not a device") << true << false << true << other << int(PortFault::NotSerialPort);
        // One report has two causes. Here the access rights are missing, so the refusal is about
        // rights; in the next row the same report comes with the rights in place, which leaves a
        // port that is held elsewhere.
        QTest::newRow("no rights") << true << true << false << permission << int(PortFault::NoPermission);
        QTest::newRow("rights but refused: locked")
            << true << true << true << permission << int(PortFault::Busy);
        QTest::newRow("a device, but no terminal")
            << true << true << true << int(PortOpenReport::NotTerminal) << int(PortFault::NotSerialPort);
        QTest::newRow("anything else") << true << true << true << other << int(PortFault::Other);
    }

    void openFailureCause() {
        QFETCH(bool, exists);
        QFETCH(bool, characterDevice);
        QFETCH(bool, accessible);
        QFETCH(int, report);
        QFETCH(int, fault);
        const PortPathFacts facts{exists, characterDevice, accessible};
        // The facts and the report are passed in as plain values, so the decision is tested
        // without a device. The enums travel through the table as int and are cast back here.
        QCOMPARE(int(ClassifyOpenFailure(facts, PortOpenReport(report))), fault);
    }

    // Each link has its own worker and flags: two ports at once, neither disturbing the other.
    void twoLinksAtOnce() {
        ScriptedPty first;
        ScriptedPty second;
        SerialLink other;
        QCOMPARE(m_link->open(first.path(), 19200), uint8_t{0});
        QCOMPARE(other.open(second.path(), 9600), uint8_t{0});
        // The two speeds differ on purpose: if one link's setting landed on the other's port,
        // these two checks would show it.
        QCOMPARE(first.clientSpeed(), 19200);
        QCOMPARE(second.clientSpeed(), 9600);
        const uint8_t request[4] = {0x31, 0xFF, 0x93, 0x07};
        QCOMPARE(other.send(request, 4), uint8_t{0});
        // The wait comes before the check on the first peer, so that a frame sent to the wrong
        // port would have had time to show up there.
        QVERIFY(second.waitForReceived(4, 1000));
        QVERIFY(first.received().isEmpty());
        other.close();
        QVERIFY(!other.isOpen());
        // Closing one link must leave the other open, so neither may rely on state shared between
        // them.
        QVERIFY(m_link->isOpen());
    }
};

// Sets up a QCoreApplication without a GUI, so the tests need no display; timers and queued log
// lines depend on its event handling.
QTEST_GUILESS_MAIN(SerialLinkTest)
#include "tst_serial_link.moc"
