// What a working day of polling costs the real main window, headless: the Calibration page polls a
// simulated sensor as fast as it answers (the fast exchange, the poll timer run without a pause) until
// it has made as many requests as eight hours at one request a second (28 800), while the port log
// window takes every line of the exchange, as it does in a session. Not the General page: its trend
// holds the last ten minutes by the clock, which polled a hundred times faster than in a session
// would hold a hundred times the readings it ever holds there (bench-gui-idle measures that page).
// The simulator runs as its own process (orsa-sim), so that only the configurator is counted.
// Prints "rss@poll-start MIB TARGET RATIO", "rss@poll-8h MIB TARGET RATIO" and
// "log-lines@poll-8h LINES BOUND RATIO"; "bench-gui-log N" makes N requests instead.

#include "BenchSupport.h"
#include "GuiBenchSupport.h"

#include "dialogs/MsgDlg.h"
#include "dialogs/ULogs.h"
#include "mainwindow/AppWindows.h"
#include "mainwindow/UMain.h"
#include "protocol/TDUT.h"
#include "serial/PortLog.h"
#include "serial/SerialLink.h"
#include "settings/FormSettings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

constexpr uint8_t kAddress = 1;
constexpr uint32_t kBaud = 115200;
constexpr int kDayRequests = 8 * 3600;
constexpr int kStartMs = 2000;
constexpr double kMemoryTargetMiB = 120.0;
// Without a reply for this long the sensor is taken as lost and the run ends.
constexpr int kStallMs = 10000;

bool measure(orsa::TFMain &window, orsa::SensorLink &link, int requests) {
    int replies = 0;
    QObject::connect(&link.port().log(), &orsa::PortLog::rxIndicated, [&replies] { ++replies; });
    QTest::mouseClick(window.findChild<QWidget *>(QStringLiteral("MBtnCalib")), Qt::LeftButton);
    orsa::bench::runEventLoop(kStartMs);
    const double before = orsa::bench::ResidentMiB();
    orsa::bench::Report("rss@poll-start", before, kMemoryTargetMiB);

    auto *poll = window.findChild<QTimer *>(QStringLiteral("TimerExch"));
    poll->setInterval(0);
    poll->start();
    QElapsedTimer clock;
    clock.start();
    int lastReplies = replies;
    QElapsedTimer sinceReply;
    sinceReply.start();
    const int target = replies + requests;
    while (replies < target) {
        orsa::bench::runEventLoop(200);
        if (replies != lastReplies) {
            lastReplies = replies;
            sinceReply.restart();
        } else if (sinceReply.elapsed() > kStallMs) {
            std::fprintf(stderr, "the sensor stopped answering after %d replies\n", replies);
            return false;
        }
    }
    const double wall = clock.nsecsElapsed() / 1e9;
    std::fprintf(stderr, "%d replies in %.0f s (%.1f ms each)\n", requests, wall, 1000.0 * wall / requests);
    const QString suffix = requests == kDayRequests ? QStringLiteral("8h") : QString::number(requests);
    orsa::bench::Report("rss@poll-" + suffix.toStdString(), orsa::bench::ResidentMiB(), kMemoryTargetMiB);
    const auto *memo = window.findChild<orsa::TFLogs *>()->memo();
    orsa::bench::Report("log-lines@poll-" + suffix.toStdString(), memo->blockCount(), orsa::kMaxLogLines);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int requests = argc > 1 ? QByteArray(argv[1]).toInt() : kDayRequests;
    if (requests <= 0) {
        std::fprintf(stderr, "usage: bench-gui-log [REQUESTS]\n");
        return 2;
    }
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path()))
        return 1;
    QProcess sim;
    const QString link = dir.filePath(QStringLiteral("bus"));
    if (!orsa::bench::startSimulatorProcess(sim, QStringLiteral("%1:%2").arg(kAddress).arg(kBaud), link,
                                            {QStringLiteral("--reply-delay"), QStringLiteral("0")})) {
        std::fprintf(stderr, "orsa-sim did not start\n");
        return 1;
    }

    orsa::SensorLink sensorLink(std::make_unique<orsa::SerialLink>());
    orsa::TDUT dut(sensorLink);
    orsa::bench::AnsweringDialogs answers;
    std::unique_ptr<orsa::TFMain> window =
        orsa::CreateAppWindows(dut, {}, QString::fromLatin1(orsa::kFormIniName));
    window->SetMsgDlg(&answers);
    window->show();
    bool ok = QTest::qWaitForWindowExposed(window.get());
    // The sensor as the search dialog leaves it selected, with the fast exchange chosen there.
    dut.PortName = link;
    dut.Speed = kBaud;
    dut.Address = kAddress;
    orsa::PortAccess &port = sensorLink.port();
    ok = ok && port.open(link, kBaud) == 0;
    if (ok)
        port.setTiming(port.timing().fast(orsa::kMinTurnaroundMs));
    ok = ok && dut.Identify();
    if (!ok)
        std::fprintf(stderr, "the simulated sensor does not answer\n");
    dut.Connected = ok;
    ok = ok && measure(*window, sensorLink, requests);

    window.reset();
    if (port.isOpen())
        port.close();
    orsa::bench::stopSimulatorProcess(sim);
    QDir::setCurrent(QDir::tempPath());
    return ok ? 0 : 1;
}
