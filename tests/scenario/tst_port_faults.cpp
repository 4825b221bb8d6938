// The whole program when the line misbehaves: the port vanishes in the middle of a tare-table write,
// a change-log load, a firmware update and a search; a sensor answers with corrupted, split or
// stale replies. The program must report it, keep its event loop running, give up within the
// serial link's waits, leave the sensor's committed state alone, and work again once the line is
// sound (after a lost port: once the sensor is selected again).

#include "ScenarioSupport.h"

#include "catalog/uresstr.h"
#include "dialogs/UDevSel.h"
#include "dialogs/UFwUpd.h"
#include "mainwindow/logic/MenuTable.h"
#include "mainwindow/pages/LogPage.h"
#include "mainwindow/pages/TarirPage.h"
#include "protocol/SensorLink.h"
#include "tare/TareTable.h"

#include <QProgressBar>

using namespace orsa;
using namespace orsa::scenario;
using orsa::testing::PageRig;

Q_DECLARE_METATYPE(orsa::sim::FaultKind)
Q_DECLARE_METATYPE(orsa::MsgId)

namespace {

constexpr uint8_t kAddress = 3;
constexpr uint32_t kSpeed = 19200;

sim::FaultSpec dropAfter(int answered) {
    sim::FaultSpec fault;
    fault.kind = sim::FaultKind::Drop;
    fault.dropAfter = answered;
    return fault;
}

QString hertz(uint32_t hz) {
    return QString::number(hz) + msg(msg_mfsc_hz);
}

} // namespace

class TestPortFaults : public QObject {
    Q_OBJECT

    PageRig f;

    QWidget *page(PageId id) const { return f.window->Page(id); }
    QWidget *button(PageId id, const char *name) const { return childOf(page(id), name); }
    void menu(PageId id) {
        QTest::mouseClick(f.child<QWidget>(MenuButtonName(id).toLatin1().constData()), Qt::LeftButton);
    }
    TTarirPage *tarir() const { return static_cast<TTarirPage *>(page(PageTarir)); }
    sim::SensorState sensor() { return f.sensor(kAddress); }
    // The status line's progress bar (the firmware dialog has one of the same name).
    QProgressBar *statusProgress() const {
        for (QProgressBar *bar :
             f.window->findChildren<QProgressBar *>(QStringLiteral("BGRAFlashProgressBar1")))
            if (bar->window() == f.window.get())
                return bar;
        qFatal("no progress bar on the status line");
    }

    void startOn(PageId id, const std::function<void(sim::SensorState &)> &prepare = {}) {
        sim::SensorConfig config;
        config.address = kAddress;
        config.baud = kSpeed;
        QVERIFY(f.startUnselected(config, prepare));
        f.bus->setReplyDelay(kSensorReplyMs);
        f.connectSensor(kAddress, kSpeed);
        QVERIFY(f.dut.Connected);
        menu(id);
        QCOMPARE(f.window->CurrentPage(), id);
    }

    static void verifyGaveUpInTime(const TimedClick &click) {
        QVERIFY2(click.elapsedMs < kLostPortBoundMs,
                 qPrintable(QStringLiteral("held the caller %1 ms").arg(click.elapsedMs)));
        // A wait of its own must have served events meanwhile; a failure at once needs none.
        if (click.elapsedMs >= kReplyWaitMs)
            QVERIFY2(click.beats > 0, "the event loop stood still during the exchange");
    }

    // After a lost port: every polling tick says so, the window keeps serving events, and a page
    // change fails fast instead of waiting on a port that is gone.
    void verifyPortErrorShown() {
        QTRY_COMPARE_WITH_TIMEOUT(f.statusText(), msg(msg_mfsc_porterr), kTicksWaitMs);
        QCOMPARE(f.statusKind(), int(StatError));
        QVERIFY(!f.link.port().isOpen());
        HeartBeat heart;
        QTRY_VERIFY(heart.beats > 10);
        const TimedClick general = timedClick(f.child<QWidget>("MBtnGeneral"));
        QVERIFY2(general.elapsedMs < kLostPortBoundMs, qPrintable(QString::number(general.elapsedMs)));
        QCOMPARE(f.window->CurrentPage(), PageGeneral);
    }

private slots:
    // Faults on the line are a matter of its time (a split reply's pause, a lost port's waits): the
    // port keeps the protocol's waits.
    void initTestCase() { f.lineTime = testing::LineTime::Protocol; }
    void cleanup() {
        if (QTest::currentTestFailed() && f.window)
            printPortLogTail(*f.window);
        f.stop();
    }

    // A table of ten rows goes out as three blocks, the settings password and the commit; the port
    // goes at one of these requests. The commit never takes effect, so the sensor keeps its table.
    void tareWriteLosesThePort_data() {
        QTest::addColumn<int>("answered");
        QTest::addColumn<MsgId>("report");
        QTest::newRow("at the first block") << 0 << msg_dutcmd_data_err;
        QTest::newRow("at the last block") << 2 << msg_dutcmd_data_err;
        // The settings-password guard takes a missing answer for a refused password.
        QTest::newRow("at the password") << 3 << msg_dutcmd_pwd_err;
        QTest::newRow("at the commit") << 4 << msg_dutcmd_data_err;
    }
    void tareWriteLosesThePort() {
        QFETCH(int, answered);
        QFETCH(MsgId, report);
        startOn(PageTarir, [](sim::SensorState &s) {
            s.table[0] = {0, 30};
            s.table[1] = {10, 60};
            s.table[2] = {20, 90};
            s.tableRows = 3;
        });
        const sim::SensorState before = sensor();
        QList<TareRow> rows;
        for (int i = 0; i < 10; ++i)
            rows.append({QString::number(5 * i), QString::number(40 + 7 * i)});
        tarir()->SetTable(TareTable::fromRows(rows));
        f.bus->setFault(dropAfter(answered));
        const TimedClick write = timedClick(button(PageTarir, "MBtnTarTblWrite"));
        QVERIFY(f.bus->isDropped());
        verifyGaveUpInTime(write);
        QCOMPARE(f.statusText(), msg(report));
        QCOMPARE(f.statusKind(), int(StatError));
        QVERIFY(!f.window->TransferBusy());
        QVERIFY(statusProgress()->isHidden());
        const sim::SensorState after = sensor();
        QCOMPARE(int(after.tableRows), int(before.tableRows));
        QVERIFY(after.table == before.table);
        QCOMPARE(after.changeCount, before.changeCount);
        verifyPortErrorShown();
    }

    // The port goes at the summary, or after the summary and four records: what was read stays,
    // and the load ends as a load does.
    void changeLogLoadLosesThePort_data() {
        QTest::addColumn<int>("answered");
        QTest::addColumn<int>("records");
        QTest::newRow("at the summary") << 0 << 0;
        QTest::newRow("at the fifth record") << 5 << 4;
    }
    void changeLogLoadLosesThePort() {
        QFETCH(int, answered);
        QFETCH(int, records);
        startOn(PageLog, [](sim::SensorState &s) { s.changeCount = 40; });
        auto *log = static_cast<TLogPage *>(page(PageLog));
        const QStringList shown = log->MemoLines();
        f.bus->setFault(dropAfter(answered));
        const TimedClick load = timedClick(button(PageLog, "MBtnLogLoad"));
        QVERIFY(f.bus->isDropped());
        verifyGaveUpInTime(load);
        QCOMPARE(f.statusText(), msg(msg_mfsc_log_rdfin));
        QVERIFY(!f.window->TransferBusy());
        QVERIFY(statusProgress()->isHidden());
        const QStringList lines = log->MemoLines();
        if (answered == 0)
            QCOMPARE(lines, shown);
        QCOMPARE(lines.size(), 9 + records);
        QVERIFY(lines[5].endsWith(QStringLiteral("40")));
        verifyPortErrorShown();
    }

    // The port goes at the bootloader's start request, or after it took nine blocks: the dialog
    // says which step failed, and can be closed or tried again.
    void firmwareUpdateLosesThePort_data() {
        QTest::addColumn<int>("answered");
        QTest::addColumn<QString>("report");
        QTest::newRow("at the start") << 0 << msg(msg_ffwupd_bldr_fail);
        QTest::newRow("at the tenth block") << 10 << msg(msg_ffwupd_block_err) + QStringLiteral("10");
    }
    void firmwareUpdateLosesThePort() {
        QFETCH(int, answered);
        QFETCH(QString, report);
        startOn(PageService);
        const QString path = f.dir.filePath(QStringLiteral("fw.bin"));
        QVERIFY(writeFile(path, makeFirmwareFile(80, {3, 4, 5, uint16_t((25 << 9) | (6 << 5) | 1)})));
        TFFWUpd *update = f.window->Dialogs().FFWUpd;
        update->setFileChooser([path](QWidget *, const QString &) { return path; });
        MessageAnswer failure(f.window->Dialogs().FMyMsgDlg);
        TimedClick send;
        bool canRetry = false;
        WhenModal run(update, [&] {
            clickIn(update, "MBtnOpenFile");
            f.bus->setFault(dropAfter(answered));
            send = timedClick(childOf(update, "MBtnFwUpd"));
            canRetry = !update->updating() && childOf(update, "MBtnFwUpd")->isEnabled() &&
                       childOf(update, "MBtnCancel")->isEnabled();
            clickIn(update, "MBtnCancel");
        });
        QTest::mouseClick(button(PageService, "MBtnFwUpd"), Qt::LeftButton);
        QVERIFY(run.ran());
        QVERIFY(!run.leftOpen());
        QVERIFY(f.bus->isDropped());
        verifyGaveUpInTime(send);
        QVERIFY(failure.answered());
        QCOMPARE(failure.shown.icon, int(MsgIconError));
        QCOMPARE(failure.shown.title, msg(msg_ffwupd_fwupdate));
        QCOMPARE(failure.shown.text, report);
        QVERIFY(canRetry);
        const sim::SensorState s = sensor();
        QCOMPARE(int(s.boot.blocksReceived), std::max(0, answered - 1));
        QVERIFY(!s.boot.imageComplete);
        verifyPortErrorShown();
    }

    // The adapter is pulled out while the General page polls and plugged in again: the program
    // reports the lost port until the engineer selects the sensor again through the search.
    void portComesBackAndIsSelectedAgain() {
        startOn(PageGeneral, [](sim::SensorState &s) { s.rawFreq = 90000; });
        f.bus->drop();
        QTRY_COMPARE_WITH_TIMEOUT(f.statusText(), msg(msg_mfsc_porterr), kTicksWaitMs);
        QCOMPARE(f.statusKind(), int(StatError));
        QVERIFY(!f.link.port().isOpen());
        QVERIFY(f.bus->restore());
        f.bus->withSensor(kAddress, [](sim::SensorModel &s) { s.state().rawFreq = 85000; });
        const QString port = testing::portPath(*f.bus);
        TFDevSel *search = f.window->Dialogs().FDevSel;
        search->setPortLister([port] { return QStringList{port}; });
        WhenModal pick(search, [&] {
            clickIn(search, "MBtnSearch");
            clickIn(search, "PRes0");
        });
        QTest::mouseClick(button(PageGeneral, "MBtnDevSel"), Qt::LeftButton);
        QVERIFY(pick.ran());
        QVERIFY(!pick.leftOpen());
        QVERIFY(f.dut.Connected);
        QCOMPARE(f.dut.PortName, port);
        QVERIFY(f.link.port().isOpen());
        QTRY_COMPARE_WITH_TIMEOUT(f.child<QLabel>("LbGnrlRawFreq")->text(), hertz(85000), kTicksWaitMs);
        QVERIFY(f.statusText() != msg(msg_mfsc_porterr));
    }

    void faultyRepliesShowTheErrorAndRecover_data() {
        QTest::addColumn<sim::FaultKind>("kind");
        QTest::newRow("bad checksum") << sim::FaultKind::BadChecksum;
        QTest::newRow("split reply") << sim::FaultKind::Split;
        QTest::newRow("stale bytes") << sim::FaultKind::Stale;
    }
    void faultyRepliesShowTheErrorAndRecover() {
        QFETCH(sim::FaultKind, kind);
        startOn(PageGeneral, [](sim::SensorState &s) { s.rawFreq = 90000; });
        QCOMPARE(f.child<QLabel>("LbGnrlRawFreq")->text(), hertz(90000));
        sim::FaultSpec fault;
        fault.kind = kind;
        f.bus->setFault(fault);
        f.bus->withSensor(kAddress, [](sim::SensorModel &s) { s.state().rawFreq = 85000; });
        QTRY_COMPARE_WITH_TIMEOUT(f.statusText(), msg(msg_dutcmd_data_err), kTicksWaitMs);
        QCOMPARE(f.statusKind(), int(StatError));
        // The values freeze while the replies are bad.
        QCOMPARE(f.child<QLabel>("LbGnrlRawFreq")->text(), hertz(90000));
        HeartBeat heart;
        QTRY_VERIFY(heart.beats > 10);
        f.bus->clearFault();
        QTRY_COMPARE_WITH_TIMEOUT(f.child<QLabel>("LbGnrlRawFreq")->text(), hertz(85000), kTicksWaitMs);
        // The error is held for three ticks, then the page's own text comes back.
        QTRY_COMPARE_WITH_TIMEOUT(f.statusText(), PageStatusText(PageGeneral), 2 * kTicksWaitMs);
        QCOMPARE(f.statusKind(), int(StatInfo));
        QVERIFY(f.link.port().isOpen());
    }

    // A corrupted reply in a multi-frame transfer costs a repeat of that read; three in a row end the
    // transfer with the error, and the next try succeeds.
    void tareReadMeetsCorruptedReplies_data() {
        QTest::addColumn<int>("spoilt");
        QTest::addColumn<bool>("firstTryLoads");
        QTest::newRow("one spoilt reply: repeated") << 1 << true;
        QTest::newRow("three in a row: the transfer ends") << 1 + kLineRepeats << false;
    }
    void tareReadMeetsCorruptedReplies() {
        QFETCH(int, spoilt);
        QFETCH(bool, firstTryLoads);
        const QList<TareRow> rows{{"0", "30"}, {"10", "700"}, {"20", "1500"}, {"30", "2600"}, {"40", "4095"}};
        startOn(PageTarir, [&rows](sim::SensorState &s) {
            for (int i = 0; i < rows.size(); ++i)
                s.table[std::size_t(i)] = {rows[i].volume.toUShort(), rows[i].value.toUShort()};
            s.tableRows = uint8_t(rows.size());
        });
        sim::FaultSpec fault;
        fault.kind = sim::FaultKind::BadChecksum;
        fault.remaining = spoilt;
        f.bus->setFault(fault);
        QTest::mouseClick(button(PageTarir, "MBtnGetTarTbl"), Qt::LeftButton);
        QVERIFY(!f.window->TransferBusy());
        if (!firstTryLoads) {
            QCOMPARE(f.statusText(), msg(msg_dutcmd_data_err));
            QCOMPARE(f.statusKind(), int(StatError));
            QCOMPARE(tarir()->Table(), TareTable());
            QTest::mouseClick(button(PageTarir, "MBtnGetTarTbl"), Qt::LeftButton);
        }
        QCOMPARE(f.statusText(), msg(msg_mfsc_tar_table_loadok));
        QCOMPARE(tarir()->Table(), TareTable::fromRows(rows));
    }

    void searchOnAVanishingPort_data() {
        QTest::addColumn<bool>("goneBefore");
        QTest::addColumn<MsgId>("report");
        QTest::addColumn<int>("kind");
        QTest::newRow("gone before the search") << true << msg_devsel_port_fail << int(StatError);
        QTest::newRow("lost during the search") << false << msg_devsel_search_finish << int(StatSuccess);
    }
    void searchOnAVanishingPort() {
        QFETCH(bool, goneBefore);
        QFETCH(MsgId, report);
        QFETCH(int, kind);
        QVERIFY(f.startUnselected());
        f.bus->setReplyDelay(kSensorReplyMs);
        const QString port = testing::portPath(*f.bus);
        if (goneBefore)
            f.bus->drop();
        else
            f.bus->setFault(dropAfter(0));
        TFDevSel *search = f.window->Dialogs().FDevSel;
        search->setPortLister([port] { return QStringList{port}; });
        TimedClick scan;
        bool rowShown = true;
        QString notice;
        WhenModal run(search, [&] {
            scan = timedClick(childOf(search, "MBtnSearch"));
            rowShown = childOf(search, "PRes0")->isVisible();
            if (childOf(search, "PRes1")->isVisible())
                notice = childOf<QLabel>(search, "PRes1")->text();
            pressClosePicture(search);
        });
        QTest::mouseClick(button(PageGeneral, "MBtnDevSel"), Qt::LeftButton);
        QVERIFY(run.ran());
        QVERIFY(!run.leftOpen());
        QVERIFY(f.bus->isDropped());
        verifyGaveUpInTime(scan);
        QVERIFY(!rowShown);
        // A search that ran to its end tells in the rows that nothing answered.
        QCOMPARE(notice, goneBefore ? QString() : msg(msg_devsel_not_found));
        QCOMPARE(f.statusText(), msg(report));
        QCOMPARE(f.statusKind(), kind);
        QVERIFY(statusProgress()->isHidden());
        QVERIFY(!f.dut.Connected);
        HeartBeat heart;
        QTRY_VERIFY(heart.beats > 10);
    }
};

QTEST_MAIN(TestPortFaults)
#include "tst_port_faults.moc"
