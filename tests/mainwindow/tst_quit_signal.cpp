// The window polling a sensor when SIGINT comes, in a process of its own (a quit signal, once
// received, lasts for the rest of the process): the event loop ends with 128 + the signal even in
// the middle of an exchange, nothing more goes to the sensor, and closing the port after the loop,
// as the program does, takes the port's lock file with it.

#include "PageRig.h"
#include "mainwindow/pages/GeneralPage.h"
#include "serial/QuitSignals.h"
#include "tests/support/PortLockFiles.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <csignal>

using namespace orsa;
using orsa::testing::PageRig;

class TestQuitSignal : public QObject {
    Q_OBJECT

    PageRig f;

private slots:
    void cleanup() { f.stop(); }

    void aSignalEndsTheWindowAndFreesThePort() {
        sim::SensorConfig config;
        config.address = 3;
        config.baud = 19200;
        QVERIFY(f.startUnselected(config));
        f.child<TGeneralPage>("General")->SetSensorChooser([this] { f.connectSensor(3, 19200); });
        QTest::mouseClick(f.child<QWidget>("MBtnDevSel"), Qt::LeftButton);
        QVERIFY(f.dut.Connected);
        const QString device = QFileInfo(f.link.port().name()).canonicalFilePath();
        QVERIFY(!orsa::testing::PortLockFiles(device).isEmpty());

        QuitEventLoopOnSignals();
        // The signal comes once the polling timer has started exchanging again, from a timer that
        // may well fire inside one of the exchange's waits.
        const uint64_t framesAtStart = f.bus->framesSeen();
        QTimer trigger;
        trigger.setInterval(20);
        connect(&trigger, &QTimer::timeout, this, [&] {
            if (f.bus->framesSeen() >= framesAtStart + 3) {
                trigger.stop();
                std::raise(SIGINT);
            }
        });
        trigger.start();
        QCOMPARE(QApplication::exec(), 128 + SIGINT);
        QCOMPARE(QuitSignal(), int(SIGINT));

        // Later polling ticks and clicks reach the sensor no more.
        const uint64_t framesAtQuit = f.bus->framesSeen();
        f.window->TimerExchTimer();
        QCOMPARE(f.bus->framesSeen(), framesAtQuit);

        QVERIFY(f.link.port().isOpen());
        f.link.port().close();
        QVERIFY(!f.link.port().isOpen());
        QCOMPARE(orsa::testing::PortLockFiles(device), QStringList{});
    }
};

QTEST_MAIN(TestQuitSignal)
#include "tst_quit_signal.moc"
