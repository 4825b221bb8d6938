// What the real main window, headless, costs while it sits on the General page polling a simulated
// sensor (two exchanges a second): CPU time of the whole process over 10 s as a share of one core,
// and its resident memory once every page has been shown. The simulator runs as its own process
// (orsa-sim), so that only the configurator is counted. Prints
// "idle-cpu@general-poll PERCENT TARGET RATIO", "rss@all-pages MIB TARGET RATIO" and
// "peak-rss@all-pages MIB TARGET RATIO".

#include "BenchSupport.h"
#include "GuiBenchSupport.h"

#include "dialogs/MsgDlg.h"
#include "mainwindow/AppWindows.h"
#include "mainwindow/UMain.h"
#include "mainwindow/logic/MenuTable.h"
#include "protocol/TDUT.h"
#include "serial/PortLog.h"
#include "serial/SerialLink.h"
#include "settings/FormSettings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

constexpr uint8_t kAddress = 1;
constexpr uint32_t kBaud = 19200;
constexpr int kWarmUpMs = 2000;
constexpr int kPollingMs = 10000;
constexpr int kPageShowMs = 300;
constexpr double kCpuTargetPercent = 2.0;
constexpr double kMemoryTargetMiB = 120.0;

bool measure(orsa::TFMain &window, orsa::SensorLink &link) {
    int replies = 0;
    QObject::connect(&link.port().log(), &orsa::PortLog::rxIndicated, [&replies] { ++replies; });
    QTest::mouseClick(window.findChild<QWidget *>(QStringLiteral("MBtnGeneral")), Qt::LeftButton);
    orsa::bench::runEventLoop(kWarmUpMs);
    const int repliesBefore = replies;
    const double cpuBefore = orsa::bench::ProcessCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    orsa::bench::runEventLoop(kPollingMs);
    const double cpu = orsa::bench::ProcessCpuSeconds() - cpuBefore;
    const double wall = clock.nsecsElapsed() / 1e9;
    std::fprintf(stderr, "general page: %d replies in %.1f s\n", replies - repliesBefore, wall);
    if (replies - repliesBefore < kPollingMs / 1000) {
        std::fprintf(stderr, "the General page did not poll\n");
        return false;
    }
    orsa::bench::Report("idle-cpu@general-poll", 100.0 * cpu / wall, kCpuTargetPercent);

    for (int page = 0; page < orsa::PageCount; ++page) {
        window.RunPageHandler(static_cast<orsa::PageId>(page));
        orsa::bench::runEventLoop(kPageShowMs);
    }
    window.RunPageHandler(orsa::PageGeneral);
    orsa::bench::runEventLoop(kPageShowMs);
    orsa::bench::Report("rss@all-pages", orsa::bench::ResidentMiB(), kMemoryTargetMiB);
    orsa::bench::Report("peak-rss@all-pages", orsa::bench::PeakResidentMiB(), kMemoryTargetMiB);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path()))
        return 1;
    QProcess sim;
    const QString link = dir.filePath(QStringLiteral("bus"));
    if (!orsa::bench::startSimulatorProcess(sim, QStringLiteral("%1:%2").arg(kAddress).arg(kBaud), link)) {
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
    // The sensor as the search dialog leaves it selected.
    dut.PortName = link;
    dut.Speed = kBaud;
    dut.Address = kAddress;
    ok = ok && sensorLink.port().open(link, kBaud) == 0 && dut.Identify();
    if (!ok)
        std::fprintf(stderr, "the simulated sensor does not answer\n");
    dut.Connected = ok;
    ok = ok && measure(*window, sensorLink);

    window.reset();
    if (sensorLink.port().isOpen())
        sensorLink.port().close();
    orsa::bench::stopSimulatorProcess(sim);
    QDir::setCurrent(QDir::tempPath());
    return ok ? 0 : 1;
}
