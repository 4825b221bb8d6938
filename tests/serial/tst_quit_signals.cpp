// A signal that asks the program to end, in a process of its own (what it sets lasts for the rest of
// the process): the event loop quits with 128 + the signal, every link refuses new transfers and
// opens from then on, closing still works, and the port's lock file goes with the close.

#include "ScriptedPty.h"
#include "serial/QuitSignals.h"
#include "serial/SerialLink.h"
#include "tests/support/PortLockFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <csignal>

using namespace orsa;

class QuitSignalsTest : public QObject {
    Q_OBJECT

private slots:
    void aSignalQuitsTheLoopAndTheLinksLetGo() {
        ScriptedPty peer;
        ScriptedPty other;
        QVERIFY(peer.isValid() && other.isValid());
        const QString device = QFileInfo(peer.path()).canonicalFilePath();
        SerialLink link;
        SerialLink later;
        QCOMPARE(link.open(peer.path(), 19200), uint8_t{0});
        QVERIFY(!orsa::testing::PortLockFiles(device).isEmpty());

        QuitEventLoopOnSignals();
        QCOMPARE(QuitSignal(), 0);
        QTimer::singleShot(0, [] { std::raise(SIGTERM); });
        QCOMPARE(QCoreApplication::exec(), 128 + SIGTERM);
        QCOMPARE(QuitSignal(), int(SIGTERM));
        QCOMPARE(QString::fromLatin1(QuitSignalName()), QStringLiteral("SIGTERM"));

        // Nothing new reaches the line, and no other port is taken.
        const uint8_t request[4] = {0x31, 0xFF, 0x93, 0x07};
        QCOMPARE(link.send(request, 4), uint8_t{255});
        uint8_t buffer[256] = {};
        QCOMPARE(link.read(buffer, 100), uint16_t{0xFFFF});
        QCOMPARE(link.setSpeed(9600), uint8_t{255});
        QVERIFY(!peer.waitForReceived(1, 200));
        QCOMPARE(later.open(other.path(), 19200), uint8_t{255});
        QVERIFY(!later.isOpen());

        QVERIFY(link.isOpen());
        link.close();
        QVERIFY(!link.isOpen());
        QCOMPARE(orsa::testing::PortLockFiles(device), QStringList{});
    }
};

QTEST_GUILESS_MAIN(QuitSignalsTest)
#include "tst_quit_signals.moc"
