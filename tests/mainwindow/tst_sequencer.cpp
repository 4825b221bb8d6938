/*
 * Exercises the timing logic behind the main window with no window, port or timer: each tick and
 * each millisecond value is an argument or a plain call from the test. The sequencer learns about
 * the port and about modal dialogs through callbacks that read two flags of the fixture, so a test
 * changes its surroundings by flipping a flag between calls. A deferred action enters through
 * prologue or QueueAction, comes out of takeDue on a later tick, and is finished by actionDone.
 * The status hold and the lamps are independent of the sequencer and are built anew in each test.
 */
#include "mainwindow/logic/ActionSequencer.h"
#include "mainwindow/logic/DeferredActions.h"
#include "mainwindow/logic/LampTiming.h"
#include "mainwindow/logic/StatusHold.h"

#include <QTest>

using namespace orsa;
using Prologue = ActionSequencer::Prologue;

// Makes the enum usable as a column type in the data table. The macro has to stand at global
// scope, hence the qualified name.
Q_DECLARE_METATYPE(orsa::ActionSequencer::Prologue)

class TestSequencer : public QObject {
    Q_OBJECT

    bool m_portBusy = false;
    // Seen only by sequencers built with a second callback; makeSequencer passes just the port
    // callback, so this flag has no effect on those.
    bool m_modalOpen = false;

    // The lambda reads m_portBusy at each call, not at construction, so a test may change the flag
    // after the sequencer exists.
    ActionSequencer makeSequencer() {
        return ActionSequencer([this] { return m_portBusy; });
    }

private slots:
    // Runs before each test and each data row. Several rows leave m_portBusy set, which would
    // otherwise defer actions in the next one.
    void init() {
        m_portBusy = false;
        m_modalOpen = false;
    }

    // During a transfer a page action is ignored, even with the port busy, and leaves polling
    // alone; a button action depends on the port only. The last column is the number expected in
    // the slot: a deferred ActCalib leaves 2, and 0 means an empty slot.
    void prologue_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("transferBusy");
        QTest::addColumn<bool>("portBusy");
        QTest::addColumn<Prologue>("decision");
        QTest::addColumn<bool>("pollCleared");
        QTest::addColumn<int>("queued");
        QTest::newRow("page, all free") << int(ActCalib) << false << false << Prologue::Proceed << true << 0;
        QTest::newRow("page, port busy") << int(ActCalib) << false << true << Prologue::Deferred << true << 2;
        QTest::newRow("page, transfer")
            << int(ActService) << true << false << Prologue::Ignored << false << 0;
        QTest::newRow("page, transfer and port busy")
            << int(ActTarirLog) << true << true << Prologue::Ignored << false << 0;
        QTest::newRow("last page action, transfer")
            << int(ActTarirLog) << true << false << Prologue::Ignored << false << 0;
        QTest::newRow("button, transfer")
            << int(ActCalibFull) << true << false << Prologue::Proceed << true << 0;
        QTest::newRow("button, transfer and port busy")
            << int(ActPwdCheck) << true << true << Prologue::Deferred << true << 8;
        QTest::newRow("manual empty, port busy")
            << int(ActCalibEmptyManual) << false << true << Prologue::Deferred << true << 25;
    }

    void prologue() {
        QFETCH(int, action);
        QFETCH(bool, transferBusy);
        QFETCH(bool, portBusy);
        QFETCH(Prologue, decision);
        QFETCH(bool, pollCleared);
        QFETCH(int, queued);
        ActionSequencer seq = makeSequencer();
        // Starts as true so that a cleared flag can be told from an untouched one.
        seq.PollEnabled = true;
        seq.TransferBusy = transferBusy;
        m_portBusy = portBusy;
        QCOMPARE(seq.prologue(action), decision);
        QCOMPARE(seq.PollEnabled, !pollCleared);
        QCOMPARE(seq.NextAct(), queued);
        QCOMPARE(seq.armed(), queued != 0);
    }

    // A tick waits while the port is busy or a modal dialog is open (a handler waits in its loop);
    // the action runs at the first tick that finds both free.
    void tickWaitsForPortAndModalDialog_data() {
        QTest::addColumn<bool>("portBusy");
        QTest::addColumn<bool>("modalOpen");
        QTest::newRow("port busy") << true << false;
        QTest::newRow("modal dialog open") << false << true;
        QTest::newRow("both") << true << true;
    }

    void tickWaitsForPortAndModalDialog() {
        QFETCH(bool, portBusy);
        QFETCH(bool, modalOpen);
        ActionSequencer seq([this] { return m_portBusy; }, [this] { return m_modalOpen; });
        m_portBusy = portBusy;
        m_modalOpen = modalOpen;
        seq.QueueAction(ActCalibReset);
        seq.PollEnabled = true;
        QCOMPARE(seq.takeDue(), 0);
        // Asked twice because a waiting tick must not use up the request: the second answer has to
        // be the same as the first.
        QCOMPARE(seq.takeDue(), 0);
        QVERIFY(seq.armed());
        QCOMPARE(seq.NextAct(), int(ActCalibReset));
        QVERIFY(seq.PollEnabled); // a tick that must wait touches nothing

        m_portBusy = false;
        m_modalOpen = false;
        QCOMPARE(seq.takeDue(), int(ActCalibReset));
        QVERIFY(!seq.armed());
        QVERIFY(!seq.PollEnabled);
        seq.actionDone();
        QCOMPARE(seq.NextAct(), 0);
    }

    // A handler started while a modal dialog is open (from within the dialog) goes ahead: only the
    // sequencer waits for the dialog.
    void prologueIgnoresModalDialogs() {
        ActionSequencer seq([this] { return m_portBusy; }, [this] { return m_modalOpen; });
        m_modalOpen = true;
        QCOMPARE(seq.prologue(ActParamSave), Prologue::Proceed);
        QVERIFY(!seq.armed());
    }

    // There is one slot, not a queue: ActCalibEmpty is overwritten by ActTarirLog and never comes
    // out.
    void laterRequestReplacesEarlier() {
        ActionSequencer seq = makeSequencer();
        m_portBusy = true;
        QCOMPARE(seq.prologue(ActCalibEmpty), Prologue::Deferred);
        QCOMPARE(seq.prologue(ActTarirLog), Prologue::Deferred);
        m_portBusy = false;
        QCOMPARE(seq.takeDue(), int(ActTarirLog));
    }

    // A click during the deferred action's own exchange arms the sequencer, but the slot is emptied
    // after the action: the next tick finds nothing, clears PollEnabled and goes idle.
    void requestDuringDeferredActionIsDropped() {
        ActionSequencer seq = makeSequencer();
        seq.QueueAction(ActCalibFull);
        QCOMPARE(seq.takeDue(), int(ActCalibFull));
        m_portBusy = true; // the action exchanges with the sensor
        QCOMPARE(seq.prologue(ActParamSave), Prologue::Deferred);
        m_portBusy = false;
        seq.PollEnabled = true; // the action ends by enabling polling
        // The order matters: actionDone comes after the click, so it erases ActParamSave from the
        // slot but leaves the sequencer armed. That costs one more tick, which returns 0 and
        // disarms it.
        seq.actionDone();
        QVERIFY(seq.armed());
        QCOMPARE(seq.takeDue(), 0);
        QVERIFY(!seq.armed());
        QVERIFY(!seq.PollEnabled);
    }

    // An error (kind 1) starts a count, and the third tick after it returns true once; the fourth
    // is false again. Kinds 0 and 2 neither start nor disturb the count.
    void statusHold_data() {
        QTest::addColumn<QList<int>>("reports");   // kinds; -1 is a polling tick
        QTest::addColumn<QList<bool>>("restores"); // what each tick returned
        QTest::newRow("error, three ticks")
            << QList<int>{1, -1, -1, -1, -1} << QList<bool>{false, false, true, false};
        QTest::newRow("no error: never")
            << QList<int>{0, 2, -1, -1, -1, -1} << QList<bool>{false, false, false, false};
        QTest::newRow("info leaves the count")
            << QList<int>{1, -1, 2, -1, -1} << QList<bool>{false, false, true};
        // Two ticks pass before the second error starts the count over, so true comes at the fifth
        // tick overall, the third since that error.
        QTest::newRow("later error restarts")
            << QList<int>{1, -1, -1, 1, -1, -1, -1} << QList<bool>{false, false, false, false, true};
    }

    void statusHold() {
        QFETCH(QList<int>, reports);
        QFETCH(QList<bool>, restores);
        StatusHold hold;
        QList<bool> seen;
        for (int kind : reports) {
            // Only ticks add to seen, so the expected list is as long as the number of -1 entries,
            // not as the whole list of reports.
            if (kind < 0)
                seen.append(hold.tick());
            else
                hold.report(kind);
        }
        QCOMPARE(seen, restores);
    }

    void lampsStartDark() {
        LampTiming lamps(1000);
        QVERIFY(!lamps.txLit());
        QVERIFY(!lamps.rxLit());
        // check returns true once both lamps are dark. Here no time has passed since construction,
        // so the construction time must not count as a frame.
        QVERIFY(lamps.check(1000));
    }

    void lampStaysLitFor100ms_data() {
        QTest::addColumn<qint64>("checkAt");
        QTest::addColumn<bool>("lit");
        QTest::newRow("at once") << qint64(0) << true;
        QTest::newRow("99 ms") << qint64(99) << true;
        // The limit is inclusive: a lamp is still lit at an age of exactly 100 ms and goes dark at
        // 101.
        QTest::newRow("100 ms") << qint64(100) << true;
        QTest::newRow("101 ms") << qint64(101) << false;
    }

    void lampStaysLitFor100ms() {
        QFETCH(qint64, checkAt);
        QFETCH(bool, lit);
        LampTiming lamps(0);
        lamps.frameSent(5000);
        QCOMPARE(lamps.check(5000 + checkAt), !lit);
        QCOMPARE(lamps.txLit(), lit);
        QVERIFY(!lamps.rxLit());
    }

    // TX was lit at 1000 and RX at 1080. At 1150 their ages are 150 and 70 ms, so only TX goes
    // dark; at 1181 RX is 101 ms old and the checking may end.
    void checkGoesOnWhileEitherLampIsLit() {
        LampTiming lamps(0);
        lamps.frameSent(1000);
        lamps.frameReceived(1080);
        QVERIFY(!lamps.check(1150)); // TX dark, RX still lit
        QVERIFY(!lamps.txLit());
        QVERIFY(lamps.rxLit());
        QVERIFY(lamps.check(1181));
    }
};

QTEST_GUILESS_MAIN(TestSequencer)
#include "tst_sequencer.moc"
