// Longest stall of the GUI event loop while the real main window, headless, carries out a long
// operation against the simulated sensor: writing a full tare table (128 rows: 32 blocks, the
// password, the commit and its change stamp) from the tare page, and a firmware update of 637 blocks
// through the firmware dialog opened from the Service page, down to its closing message. A timer
// ticking every 2 ms on the GUI thread measures the gaps. Prints
// "stall@OPERATION LONGEST_GAP_MS TARGET_MS RATIO".

#include "BenchSupport.h"
#include "GuiBenchSupport.h"

#include "codec/FirmwareFile.h"
#include "dialogs/MsgDlg.h"
#include "dialogs/UFwUpd.h"
#include "dialogs/UMyMsgDlg.h"
#include "mainwindow/AppDialogs.h"
#include "mainwindow/AppWindows.h"
#include "mainwindow/UMain.h"
#include "mainwindow/pages/TarirPage.h"
#include "protocol/TDUT.h"
#include "settings/FormSettings.h"
#include "tare/TareTable.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

constexpr uint8_t kAddress = 1;
constexpr uint32_t kBaud = 115200;
constexpr double kStallTargetMs = 50.0;
constexpr int kTareRows = 128;

template <typename T> T *child(QObject *parent, const char *name) {
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

void click(QObject *parent, const char *name) {
    QTest::mouseClick(child<QWidget>(parent, name), Qt::LeftButton);
}

// Runs `operation` with the stall meter on; reports the longest gap.
template <typename Fn> void measure(const char *name, Fn &&operation) {
    orsa::bench::StallMeter meter;
    QElapsedTimer clock;
    clock.start();
    meter.start();
    operation();
    meter.stop();
    std::fprintf(stderr, "%s: %.1f s, %d ticks\n", name, clock.nsecsElapsed() / 1e9, meter.ticks());
    for (const orsa::bench::StallMeter::Gap &gap : meter.longGaps())
        std::fprintf(stderr, "  gap of %.1f ms (%.1f ms waiting for a core) ending at %.1f ms\n",
                     gap.lengthMs, gap.cpuWaitMs, gap.endMs);
    orsa::bench::Report(std::string("stall@") + name, meter.longestGapMs(), kStallTargetMs);
    orsa::bench::Report(std::string("stall-own@") + name, meter.longestOwnGapMs(), kStallTargetMs);
}

bool tareWrite(orsa::TFMain &window, orsa::bench::SimLink &link) {
    click(&window, "MBtnTarir");
    auto *page = qobject_cast<orsa::TTarirPage *>(window.Page(orsa::PageTarir));
    QList<orsa::TareRow> rows;
    for (int i = 0; i < kTareRows; ++i)
        rows.append({QString::number(10 * i), QString::number(30 + 30 * i)});
    page->SetTable(orsa::TareTable::fromRows(rows));
    measure("tare-write", [&] { click(&window, "MBtnTarTblWrite"); });
    int committed = 0;
    link.bus().withSensor(kAddress, [&](orsa::sim::SensorModel &s) { committed = s.state().tableRows; });
    if (committed != kTareRows) {
        std::fprintf(stderr, "tare write: the sensor holds %d rows\n", committed);
        return false;
    }
    return true;
}

bool firmwareUpdate(orsa::TFMain &window, orsa::bench::SimLink &link, const QString &file) {
    const orsa::AppDialogs &dialogs = window.Dialogs();
    dialogs.FFWUpd->setFileChooser([file](QWidget *, const QString &) { return file; });
    // The user's part: once the dialog shows, open the file and start the update. The closing
    // message comes while that timer's slot still runs, so another timer answers it.
    QTimer user;
    user.setSingleShot(true);
    QObject::connect(&user, &QTimer::timeout, [&user, &dialogs] {
        if (!dialogs.FFWUpd->isVisible()) {
            user.start(20);
            return;
        }
        click(dialogs.FFWUpd, "MBtnOpenFile");
        click(dialogs.FFWUpd, "MBtnFwUpd");
    });
    user.start(20);
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&dialogs] {
        if (dialogs.FMyMsgDlg->isVisible())
            click(dialogs.FMyMsgDlg, "BtnApply");
    });
    answer.start(20);
    click(&window, "MBtnService");
    measure("firmware-update", [&] { click(window.Page(orsa::PageService), "MBtnFwUpd"); });
    std::size_t blocks = 0;
    bool complete = false;
    link.bus().withSensor(kAddress, [&](orsa::sim::SensorModel &s) {
        blocks = s.state().boot.blocksReceived;
        complete = s.state().boot.imageComplete;
    });
    if (!complete || blocks != orsa::kFirmwareMaxBlocks - 1) {
        std::fprintf(stderr, "firmware update: %zu blocks taken, %s\n", blocks,
                     complete ? "complete" : "incomplete");
        return false;
    }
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
    // The service history of the measured writes stays in the scratch folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    const QString firmware = dir.filePath(QStringLiteral("image.bin"));
    QFile file(firmware);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(orsa::bench::FirmwareFileBytes(orsa::kFirmwareMaxBlocks)) < 0)
        return 1;
    file.close();

    orsa::bench::SimLink link;
    if (!link.start({{kAddress, kBaud}}, kBaud))
        return 1;
    orsa::TDUT dut(link.link());
    // The pages' questions are answered; the firmware dialog's closing message is the real dialog.
    orsa::bench::AnsweringDialogs answers;
    // A named engineer: the service history records the measured writes without asking.
    QSettings(QString::fromLatin1(orsa::kFormIniName), QSettings::IniFormat)
        .setValue(QStringLiteral("History/Engineer"), QStringLiteral("bench"));
    std::unique_ptr<orsa::TFMain> window =
        orsa::CreateAppWindows(dut, {}, QString::fromLatin1(orsa::kFormIniName));
    window->SetMsgDlg(&answers);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return 1;
    // The sensor as the search dialog leaves it selected.
    dut.PortName = link.path();
    dut.Speed = kBaud;
    dut.Address = kAddress;
    if (!dut.Identify()) {
        std::fprintf(stderr, "the simulated sensor does not answer\n");
        return 1;
    }
    dut.Connected = true;

    bool ok = tareWrite(*window, link);
    ok = firmwareUpdate(*window, link, firmware) && ok;
    window.reset();
    link.stop();
    QDir::setCurrent(QDir::tempPath());
    return ok ? 0 : 1;
}
