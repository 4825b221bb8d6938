// The device path a port name is opened by on Windows; the network port names; the waits over a
// network.

#include "codec/LinkTiming.h"
#include "serial/NetPortName.h"
#include "serial/URS232.h"

#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

using namespace orsa;

class PortNamesTest : public QObject {
    Q_OBJECT

private slots:
    void windowsDevicePath_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("COM1") << QStringLiteral("COM1") << QStringLiteral("\\\\.\\COM1");
        QTest::newRow("COM10, above 9") << QStringLiteral("COM10") << QStringLiteral("\\\\.\\COM10");
        QTest::newRow("COM256") << QStringLiteral("COM256") << QStringLiteral("\\\\.\\COM256");
        QTest::newRow("lower case") << QStringLiteral("com12") << QStringLiteral("\\\\.\\COM12");
        QTest::newRow("mixed case") << QStringLiteral("Com3") << QStringLiteral("\\\\.\\COM3");
        QTest::newRow("already a device path")
            << QStringLiteral("\\\\.\\COM11") << QStringLiteral("\\\\.\\COM11");
        QTest::newRow("COM without a number") << QStringLiteral("COM") << QStringLiteral("COM");
        QTest::newRow("COM and more") << QStringLiteral("COM1x") << QStringLiteral("COM1x");
        QTest::newRow("blank inside") << QStringLiteral("COM 4") << QStringLiteral("COM 4");
        QTest::newRow("another device") << QStringLiteral("LPT1") << QStringLiteral("LPT1");
        QTest::newRow("Linux device") << QStringLiteral("/dev/ttyUSB0") << QStringLiteral("/dev/ttyUSB0");
        QTest::newRow("empty") << QString() << QString();
    }

    void windowsDevicePath() {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QCOMPARE(WindowsDevicePath(name), path);
    }

    // The link opens its port on a worker thread of its own, and such threads end while the program
    // runs (a port closed, another opened). Names read on threads that then end must come out the
    // same, and the threads must end cleanly: in the Windows build a fault at the exit of a thread
    // that had matched a name once kept the program from ending at all, which the test runner's
    // time limit reports.
    void namesReadOnThreadsThatEnd() {
        constexpr int kThreads = 4;
        QString paths[kThreads];
        bool parsed[kThreads] = {};
        std::vector<std::unique_ptr<QThread>> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back(QThread::create([&paths, &parsed, i] {
                paths[i] = WindowsDevicePath(QStringLiteral("COM%1").arg(10 + i));
                NetPortAddress address;
                parsed[i] = ParseNetPortName(QStringLiteral("rfc2217://host:%1").arg(4000 + i), address) &&
                            address.port == 4000 + i;
            }));
            threads.back()->start();
        }
        for (int i = 0; i < kThreads; ++i) {
            QVERIFY(threads[i]->wait(10000));
            QCOMPARE(paths[i], QStringLiteral("\\\\.\\COM%1").arg(10 + i));
            QVERIFY(parsed[i]);
        }
    }

    void networkPortNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind"); // NetPortKindOf
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("fixedSpeed");
        const int none = int(NetPortKind::None), raw = int(NetPortKind::Raw), rfc = int(NetPortKind::Rfc2217);
        QTest::newRow("raw by address")
            << "tcp://192.168.1.20:4001" << raw << true << "192.168.1.20" << 4001 << true;
        QTest::newRow("raw by name") << "tcp://moxa-3.depot:950" << raw << true << "moxa-3.depot" << 950
                                     << true;
        QTest::newRow("RFC 2217") << "rfc2217://10.0.0.5:2217" << rfc << true << "10.0.0.5" << 2217 << false;
        QTest::newRow("scheme in capitals")
            << "RFC2217://bench:7000" << rfc << true << "bench" << 7000 << false;
        QTest::newRow("IPv6 in brackets") << "tcp://[::1]:4001" << raw << true << "::1" << 4001 << true;
        QTest::newRow("trailing slash") << "tcp://host:1/" << raw << true << "host" << 1 << true;
        QTest::newRow("highest port") << "tcp://host:65535" << raw << true << "host" << 65535 << true;
        QTest::newRow("no port") << "tcp://host" << raw << false << "" << 0 << true;
        QTest::newRow("port 0") << "tcp://host:0" << raw << false << "" << 0 << true;
        QTest::newRow("port above 65535") << "rfc2217://host:65536" << rfc << false << "" << 0 << false;
        QTest::newRow("no host") << "tcp://:4001" << raw << false << "" << 0 << true;
        QTest::newRow("a path after the port") << "tcp://host:4001/x" << raw << false << "" << 0 << true;
        QTest::newRow("blank in the host") << "tcp://my host:4001" << raw << false << "" << 0 << true;
        QTest::newRow("local device") << "/dev/ttyUSB0" << none << false << "" << 0 << false;
        QTest::newRow("COM port") << "COM3" << none << false << "" << 0 << false;
        QTest::newRow("another scheme") << "udp://host:4001" << none << false << "" << 0 << false;
    }

    void networkPortNames() {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(bool, valid);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(bool, fixedSpeed);
        QCOMPARE(int(NetPortKindOf(name)), kind);
        NetPortAddress address;
        QCOMPARE(ParseNetPortName(name, address), valid);
        if (valid) {
            QCOMPARE(address.host, host);
            QCOMPARE(int(address.port), port);
            QCOMPARE(int(address.kind), kind);
        }
        QCOMPARE(PortSpeedIsFixed(name), fixedSpeed);
    }

    // A network's round trip lengthens the wait for the first byte and the quiet that ends a reply by
    // itself, once however often it is applied; a local port's timing is unchanged.
    void roundTripLengthensTheReplyWaits_data() {
        QTest::addColumn<int>("roundTrip");
        QTest::addColumn<int>("firstByteSteps"); // for a 100 ms time-out in 10 ms steps
        QTest::addColumn<int>("quietMs");
        QTest::newRow("local") << 0 << 12 << 20;
        QTest::newRow("5 ms") << 5 << 12 << 25;
        QTest::newRow("100 ms") << 100 << 22 << 120;
    }
    void roundTripLengthensTheReplyWaits() {
        QFETCH(int, roundTrip);
        QFETCH(int, firstByteSteps);
        QFETCH(int, quietMs);
        const LinkTiming timing = LinkTiming{}.overRoundTrip(roundTrip);
        QCOMPARE(timing.firstByteSteps(100), firstByteSteps);
        QCOMPARE(timing.quietMs, quietMs);
        const LinkTiming again = timing.overRoundTrip(roundTrip);
        QCOMPARE(again.quietMs, quietMs);
        QCOMPARE(again.firstByteSteps(100), firstByteSteps);
        QCOMPARE(timing.fast(2).quietMs, quietMs);
    }
};

QTEST_GUILESS_MAIN(PortNamesTest)
#include "tst_port_names.moc"
