// The main window's polling tick without a window: which steps a tick takes, in which order, for
// each state of the sensor, its link and the page.

#include "catalog/StatKind.h"
#include "catalog/uresstr.h"
#include "mainwindow/logic/PollTick.h"

#include <QTest>

using namespace orsa;

namespace {

// Answers as told and writes down every step.
class RecordingTarget : public IPollTarget {
public:
    // The defaults describe a connected sensor on a free, open link. The test overwrites all six
    // from its row.
    bool bootloader = false, connected = true, busy = false, open = true, logging = false, polling = true;
    // Steps are kept as text in order of arrival, so one comparison covers what was done, in which
    // order, and that nothing was added.
    QStringList steps;

    bool InBootloader() const override { return bootloader; }
    bool Connected() const override { return connected; }
    bool LinkBusy() const override { return busy; }
    bool isOpen() const override { return open; }
    bool LoggingOn() const override { return logging; }
    bool PollEnabled() const override { return polling; }
    void StatMsg(int kind, const QString &text) override {
        steps << QStringLiteral("status %1: %2").arg(kind).arg(text);
    }
    void LogLine(const QString &text) override { steps << QStringLiteral("port log: ") + text; }
    void ReadingsLost() override { steps << QStringLiteral("readings lost"); }
    // Recorded like any other step, which shows what runs while the timer is stopped.
    void PauseTimer(bool paused) override { steps << (paused ? "timer off" : "timer on"); }
    void LogData() override { steps << QStringLiteral("data log"); }
    void PollPage() override { steps << QStringLiteral("page poll"); }
};

// Must build the same text as RecordingTarget::StatMsg(), or the expected steps could not match
// the recorded ones.
QString status(int kind, MsgId id) {
    return QStringLiteral("status %1: %2").arg(kind).arg(msg(id));
}

} // namespace

class PollTickTest : public QObject {
    Q_OBJECT

private slots:
    // The rows also fix the order of the checks: bootloader, sensor, busy link, closed port. Each
    // of these ends the tick, so a row that sets several of them shows which comes first.
    void steps_data() {
        QTest::addColumn<bool>("bootloader");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("logging");
        QTest::addColumn<bool>("polling");
        QTest::addColumn<QStringList>("steps");
        const QString skipped = QStringLiteral("port log: Такт опроса пропущен: идёт обмен с датчиком");
        // The link is busy and the port closed as well, yet only the bootloader status appears.
        QTest::newRow("bootloader, before anything else")
            << true << true << true << false << true << true
            << QStringList{status(StatInfo, msg_mfsc_sensinbldr)};
        // Without a sensor the tick is silent, even with logging and polling on.
        QTest::newRow("no sensor") << false << false << false << true << true << true << QStringList{};
        QTest::newRow("link held: skipped, data log included")
            << false << true << true << true << true << true << QStringList{skipped};
        // A busy link is checked before the port, so a port found closed during an exchange is not
        // reported as an error.
        QTest::newRow("link held with the port closed: no port error")
            << false << true << true << false << false << true << QStringList{skipped};
        // The error is reported first, then the readings are dropped. The timer is not touched on
        // this path.
        QTest::newRow("port closed") << false << true << false << false << true << true
                                     << QStringList{status(StatError, msg_mfsc_porterr),
                                                    QStringLiteral("readings lost")};
        // The data log goes before the page poll, and both run with the timer off, so no further
        // tick can start from the timer in the middle.
        QTest::newRow("data log and page") << false << true << false << true << true << true
                                           << QStringList{"timer off", "data log", "page poll", "timer on"};
        QTest::newRow("page only") << false << true << false << true << false << true
                                   << QStringList{"timer off", "page poll", "timer on"};
        QTest::newRow("data log while the pages may not poll")
            << false << true << false << true << true << false
            << QStringList{"timer off", "data log", "timer on"};
        // The timer is stopped and started again even when there is nothing to do between.
        QTest::newRow("nothing to ask")
            << false << true << false << true << false << false << QStringList{"timer off", "timer on"};
    }
    void steps() {
        QFETCH(bool, bootloader);
        QFETCH(bool, connected);
        QFETCH(bool, busy);
        QFETCH(bool, open);
        QFETCH(bool, logging);
        QFETCH(bool, polling);
        QFETCH(QStringList, steps);
        RecordingTarget target;
        target.bootloader = bootloader;
        target.connected = connected;
        target.busy = busy;
        target.open = open;
        target.logging = logging;
        target.polling = polling;
        // Everything happens inside this call, so the steps are complete when it returns and no
        // event loop is needed.
        RunPollTick(target);
        QCOMPARE(target.steps, steps);
    }
};

// The tick logic uses no widgets, so an application object without a GUI is enough and the test
// needs no display.
QTEST_GUILESS_MAIN(PollTickTest)
#include "tst_poll_tick.moc"
