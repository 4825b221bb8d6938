// The Calibration page end to end against a simulated sensor: the columns and the stability panel,
// calibration at the present level with and without the re-calibration question, the reset, the
// sensor's refusals and their texts, manual calibration through its dialog, and a click that meets
// a busy port.

#include "PageRig.h"
#include "catalog/uresstr.h"
#include "codec/Commands.h"
#include "dialogs/UCalibFreqChange.h"
#include "dialogs/UMyMsgDlg.h"
#include "lang/LanguageSwitch.h"
#include "mainwindow/logic/DeferredActions.h"
#include "mainwindow/pages/CalibroPage.h"
#include "mainwindow/pages/CalibroView.h"
#include "ui/ClickLabel.h"
#include "ui/MyBCP.h"
#include "ui/Panel.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>

using namespace orsa;
using orsa::testing::PageRig;

namespace {

// Both the simulated sensor and the connection made from the window use this address, and
// setSensor and the state checks look the sensor up by it, so it has to be the same in all of
// them.
constexpr uint8_t kAddress = 4;
constexpr uint32_t kSpeed = 38400;
// The colours expected on the three panels of a column and on the stability panel, compared
// exactly, so a change of shade on the page has to be repeated here.
const QColor kGreen(200, 255, 200);
const QColor kRed(255, 200, 200);

} // namespace

// Qt Test runs the private slots one after another on a single object, so the rig `f` and the
// timers in `m_watchers` outlive a case. Each case that shows the page therefore starts the rig
// itself, and cleanup stops it again.
class TestCalibroPage : public QObject {
    Q_OBJECT

    PageRig f;
    // Timers started by applyEachShowing. They go on ticking after the dialog has been answered,
    // so cleanup has to delete them before the next case. The timer of answerManualDialog is not
    // kept here, because it stops itself at the first dialog it meets.
    QList<QTimer *> m_watchers;

    // Finds the control by its object name and sends it a real mouse click. When the click opens a
    // modal dialog, it returns only after that dialog has closed, so whatever answers the dialog
    // must be set up beforehand.
    void click(const char *name) { QTest::mouseClick(f.child<QWidget>(name), Qt::LeftButton); }
    QString text(const char *label) const { return f.child<QLabel>(label)->text(); }
    QColor panel(const char *name) const { return f.child<TPanel>(name)->color(); }

    // `prepare` changes the sensor before the window connects, so the page's first reading already
    // shows the change. Without it the cases rely on the simulator's own state: both points
    // calibrated (calibState 3), empty at 100000, full at 80000 and a present level of 90000.
    void startOnPage(const std::function<void(sim::SensorState &)> &prepare = {}) {
        sim::SensorConfig config;
        config.address = kAddress;
        config.baud = kSpeed;
        QVERIFY(f.startUnselected(config, prepare));
        f.connectSensor(kAddress, kSpeed);
        QVERIFY(f.dut.Connected);
        click("MBtnCalib");
        QCOMPARE(f.window->CurrentPage(), PageCalibro);
    }

    // Reaches into the running simulation, for changes that must come after the page has been
    // read, such as a new level or a refusal. The page learns of them at its next exchange with
    // the sensor.
    void setSensor(const std::function<void(sim::SensorModel &)> &change) {
        QVERIFY(f.bus->withSensor(kAddress, change));
    }

    // Checks one whole column. `kind` is the middle part of the object names: "Empty" leads to
    // LbCalibEmptyState, LbCalibEmptyValue and the panels BCPCalibEmpty1 to BCPCalibEmpty3.
    void expectColumn(const char *kind, bool calibrated, const QString &value) {
        // A QByteArray lets the names be joined with +. Each joined name is a temporary that lives
        // until the end of the full expression, long enough for the lookup that takes it as const
        // char *.
        const QByteArray k(kind);
        QCOMPARE(text("LbCalib" + k + "State"),
                 calibrated ? QStringLiteral("Калиброван") : QStringLiteral("Не калиброван"));
        QCOMPARE(text("LbCalib" + k + "Value"), value);
        for (const char *n : {"1", "2", "3"})
            QCOMPARE(panel("BCPCalib" + k + n), calibrated ? kGreen : kRed);
    }

    // Types `frequency` into the manual calibration dialog once it shows and presses "Записать",
    // or closes it with "Отмена" when `frequency` is empty. The shown heading goes to `heading`.
    void answerManualDialog(const QString &frequency, QString *heading) {
        // The dialog is modal and holds the click that opens it, so the answer has to come from
        // inside the dialog's event loop. A timer does that, which is why this must be called
        // before the click.
        auto *timer = new QTimer(this);
        // The lambda runs after this function has returned, so it holds copies. `heading` is
        // copied only as a pointer: the caller's string must still exist when the dialog shows.
        connect(timer, &QTimer::timeout, this, [timer, frequency, heading] {
            // The cast gives null while no modal window is open, and also when the modal window is
            // some other dialog. The next tick then tries again.
            auto *dialog = qobject_cast<TFCalibFreqChange *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped, not deleted: the clicks below process events while this call still runs.
            timer->stop();
            *heading = dialog->findChild<QLabel *>(QStringLiteral("LbCalibTitle"))->text();
            // An empty string selects the cancel path, so an empty entry cannot be tried out
            // through this helper.
            if (frequency.isEmpty()) {
                QTest::mouseClick(dialog->findChild<QWidget *>(QStringLiteral("MBtnCancel")), Qt::LeftButton);
                return;
            }
            dialog->findChild<QLineEdit *>(QStringLiteral("EdNewFreq"))->setText(frequency);
            QTest::mouseClick(dialog->findChild<QWidget *>(QStringLiteral("MBtnChange")), Qt::LeftButton);
        });
        timer->start(20);
    }

    // Answers every showing of the program's own message dialog with its apply button, noting the
    // title shown; `onShow` runs first, with the number of the showing (0 for the first).
    void applyEachShowing(TFMyMsgDlg *dialog, QStringList *titles, const std::function<void(int)> &onShow) {
        // The timer stays active after an answer, because one case may show the same dialog
        // several times. Using `dialog` as the context object ends the connection if the dialog is
        // destroyed first.
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, dialog, [dialog, titles, onShow] {
            if (!dialog->isVisible())
                return;
            // The title is noted before `onShow` runs, so the size less one is the number of this
            // showing: one title in the list gives 0.
            titles->append(dialog->findChild<QLabel *>(QStringLiteral("LbTitle"))->text());
            // `onShow` may wait and process events. Qt does not deliver a timer's timeout again
            // while the previous one is still being handled, so such a wait does not note the same
            // showing twice.
            onShow(int(titles->size()) - 1);
            QTest::mouseClick(dialog->findChild<QWidget *>(QStringLiteral("BtnApply")), Qt::LeftButton);
        });
        timer->start(10);
        m_watchers << timer;
    }

private slots:
    // Runs after every case and every data row, also after a failed one.
    void cleanup() {
        // The timers go first, since they hold pointers to a dialog that belongs to the window
        // being stopped below.
        qDeleteAll(m_watchers);
        m_watchers.clear();
        f.stop();
        switchLanguage(QStringLiteral("ru")); // whatever a failed case left behind
    }

    void pointView_data() {
        // `state` is a bit mask and `bit` selects the point: 1 is the empty tank, 2 the full one.
        // State 2 asked for bit 1 gives 2 & 1 = 0, so the empty point counts as not calibrated
        // although the full one is.
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("bit");
        QTest::addColumn<QString>("stateText");
        QTest::addColumn<QString>("value");
        QTest::newRow("empty set") << 1 << 1 << QStringLiteral("Калиброван") << QStringLiteral("1234 Гц");
        QTest::newRow("empty, only full set")
            << 2 << 1 << QStringLiteral("Не калиброван") << QStringLiteral("нет данных");
        QTest::newRow("full set") << 3 << 2 << QStringLiteral("Калиброван") << QStringLiteral("1234 Гц");
        QTest::newRow("none") << 0 << 2 << QStringLiteral("Не калиброван") << QStringLiteral("нет данных");
    }
    void pointView() {
        QFETCH(int, state);
        QFETCH(int, bit);
        QFETCH(QString, stateText);
        QFETCH(QString, value);
        // The frequency is the same in every row, so the rows without calibration show that a
        // stored number is hidden behind the "no data" text and not printed.
        const CalibPointView view = CalibPointOf(uint8_t(state), uint8_t(bit), 1234);
        QCOMPARE(view.state, stateText);
        QCOMPARE(view.value, value);
        // The colour is tied to the view's own flag, while the two texts above are compared with
        // the row.
        QCOMPARE(view.rgb, view.calibrated ? kCalibGoodRgb : kCalibBadRgb);
    }

    void entryShowsColumnsAndStability() {
        // 91234 differs from the simulator's usual level, so the number in the label can only have
        // come from this sensor state.
        startOnPage([](sim::SensorState &s) {
            s.rawFreq = 91234;
            s.stable = true;
        });
        QCOMPARE(f.statusText(), QStringLiteral("Калибровка датчика по полному/пустому баку"));
        expectColumn("Empty", true, QStringLiteral("100000 Гц"));
        expectColumn("Full", true, QStringLiteral("80000 Гц"));
        QCOMPARE(text("LbCalibStab"), QStringLiteral("Уровень стабилен: 91234 Гц"));
        QCOMPARE(panel("BCPCalibLevel"), kGreen);
        // Entering the page must leave polling on, because the ticks are what keep the stability
        // panel up to date.
        QVERIFY(f.window->PollEnabled());
        // Each polling tick on the page refreshes the stability panel.
        setSensor([](sim::SensorModel &s) {
            s.state().stable = false;
            s.state().rawFreq = 95000;
        });
        // The tick is called directly and finishes its exchange before returning, so the labels
        // can be checked at once without waiting for the timer.
        f.window->TimerExchTimer();
        QCOMPARE(text("LbCalibStab"), QStringLiteral("Уровень не стабилен: 95000 Гц"));
        QCOMPARE(panel("BCPCalibLevel"), kRed);
    }

    // A sensor that stops answering (or a lost port) greys the stability panel and disables its
    // text, which keeps the last reading; the next reply gives the colours back.
    void stabilityGreysWhileRepliesStop_data() {
        QTest::addColumn<bool>("portLost");
        QTest::newRow("no reply") << false;
        QTest::newRow("port lost") << true;
    }
    void stabilityGreysWhileRepliesStop() {
        QFETCH(bool, portLost);
        startOnPage([](sim::SensorState &s) {
            s.rawFreq = 91234;
            s.stable = true;
        });
        // The same label is checked before the loss and after the recovery, so the pointer is
        // fetched once.
        const auto *stability = f.child<QLabel>("LbCalibStab");
        QVERIFY(stability->isEnabled());
        if (portLost) {
            f.bus->drop();
            f.window->TimerExchTimer(); // loses the port; the next tick tells it
        } else {
            // Silence leaves the port open and only withholds the replies, so the single tick
            // below is enough to grey the panel.
            sim::FaultSpec silence;
            silence.kind = sim::FaultKind::Silence;
            f.bus->setFault(silence);
        }
        // After a lost port this is the second tick, the one that reports the loss. After a
        // silence it is the first one, which gets no reply.
        f.window->TimerExchTimer();
        QCOMPARE(text("LbCalibStab"), QStringLiteral("Уровень стабилен: 91234 Гц"));
        QVERIFY(!stability->isEnabled());
        QCOMPARE(panel("BCPCalibLevel"), QColor(200, 200, 200));

        // The two failures recover differently. A lost port has to be restored, the sensor
        // connected again and the page entered anew, while after a silence the next answered tick
        // is enough.
        if (portLost) {
            QVERIFY(f.bus->restore());
            f.connectSensor(kAddress, kSpeed);
            click("MBtnCalib");
        } else {
            f.bus->clearFault();
            f.window->TimerExchTimer();
        }
        QVERIFY(stability->isEnabled());
        QCOMPARE(panel("BCPCalibLevel"), kGreen);
    }

    // A language switch on this page reads the columns again: the form's own texts would otherwise
    // put "not calibrated" over a calibrated sensor.
    void languageSwitchReadsTheColumnsAgain() {
        startOnPage([](sim::SensorState &s) {
            s.rawFreq = 91234;
            s.stable = true;
        });
        QTest::mouseClick(f.child<QLabel>("LbChangeLang"), Qt::LeftButton);
        // The label names the language a click would switch to, so it reads RU while the texts are
        // English. A second click on it therefore brings Russian back.
        QCOMPARE(f.child<QLabel>("LbChangeLang")->text(), QStringLiteral("RU"));
        QCOMPARE(text("LbCalibEmptyState"), QStringLiteral("Calibrated"));
        QCOMPARE(text("LbCalibFullValue"), QStringLiteral("80000 Hz"));
        QCOMPARE(text("LbCalibStab"), QStringLiteral("Level stable: 91234 Hz"));
        // The catalogue is asked after the switch, so the expected status text is the one of the
        // new language.
        QCOMPARE(f.statusText(), msg(msg_stat_mncalib));
        QTest::mouseClick(f.child<QLabel>("LbChangeLang"), Qt::LeftButton);
        expectColumn("Empty", true, QStringLiteral("100000 Гц"));
        QCOMPARE(text("LbCalibStab"), QStringLiteral("Уровень стабилен: 91234 Гц"));
    }

    void calibrateCalibratedPointAsks_data() {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<int>("answer");
        QTest::newRow("empty, applied") << QByteArray("MBtnCalibEmpty") << true << int(DlgApplied);
        QTest::newRow("empty, cancelled") << QByteArray("MBtnCalibEmpty") << true << int(DlgCancelled);
        QTest::newRow("full, applied") << QByteArray("MBtnCalibFull") << false << int(DlgApplied);
        QTest::newRow("full, cancelled") << QByteArray("MBtnCalibFull") << false << int(DlgCancelled);
    }
    void calibrateCalibratedPointAsks() {
        QFETCH(QByteArray, button);
        QFETCH(bool, empty);
        QFETCH(int, answer);
        // Each level differs from the stored one by 2000 (98000 against 100000, 82000 against
        // 80000), so a write is visible, and empty stays above full as in the simulator's own
        // calibration.
        const uint32_t level = empty ? 98000 : 82000;
        startOnPage([level](sim::SensorState &s) { s.rawFreq = level; });
        // The rig's message dialog only records the call and returns this answer, so it has to be
        // set before the click.
        f.dlg.answer = answer;
        click(button.constData());
        QCOMPARE(f.dlg.calls.size(), 1);
        const auto call = f.dlg.calls.first();
        QCOMPARE(call.icon, int(MsgIconQuestion));
        QCOMPARE(call.title, QStringLiteral("Калибровка датчика"));
        QCOMPARE(call.text, empty ? QStringLiteral("Произвести перекалибровку по пустому баку?")
                                  : QStringLiteral("Произвести перекалибровку по полному баку?"));
        QCOMPARE(call.flags, int(MsgDlgBoth));
        QCOMPARE(call.cancelCaption, QStringLiteral("Отменить"));
        QCOMPARE(call.applyCaption, QStringLiteral("Калибровка"));
        // A copy taken after the click, so all checks below look at the same moment.
        const sim::SensorState state = f.sensor(kAddress);
        // After a cancelled question the stored point is unchanged and polling is off. A cancelled
        // reset differs: cancelledResetKeepsCalibration expects polling to be on.
        if (answer != DlgApplied) {
            QCOMPARE(empty ? state.freqEmpty : state.freqFull, empty ? 100000u : 80000u);
            QVERIFY(!f.window->PollEnabled());
            return;
        }
        // Calibration stores the level measured at that moment, so the frequency of the chosen
        // point must now equal the raw frequency set at the start.
        QCOMPARE(empty ? state.freqEmpty : state.freqFull, level);
        expectColumn(empty ? "Empty" : "Full", true, QString::number(level) + QStringLiteral(" Гц"));
        QCOMPARE(f.statusText(), empty ? QStringLiteral("Калибровка по пустому баку - ОК!")
                                       : QStringLiteral("Калибровка по полному баку - ОК!"));
        QCOMPARE(f.statusKind(), int(StatSuccess));
        QVERIFY(f.window->PollEnabled());
    }

    void resetThenCalibrateWithoutQuestion() {
        // No answer is set in this case: it relies on the rig's message dialog applying by
        // default.
        startOnPage();
        click("MBtnCalibReset");
        QCOMPARE(f.dlg.calls.size(), 1);
        QCOMPARE(f.dlg.calls[0].title, QStringLiteral("Сброс калибровки"));
        QCOMPARE(f.dlg.calls[0].text, QStringLiteral("Сбросить калибровку датчика по пустому/полному баку?"));
        QCOMPARE(f.dlg.calls[0].applyCaption, QStringLiteral("Сбросить"));
        expectColumn("Empty", false, QStringLiteral("нет данных"));
        expectColumn("Full", false, QStringLiteral("нет данных"));
        QCOMPARE(f.statusText(), QStringLiteral("Сброс калибровки датчика - ОК!"));
        // The reset clears both bits of the mask, 3 becoming 0, and not just one point.
        QCOMPARE(int(f.sensor(kAddress).calibState), 0);
        // A point that is not calibrated is calibrated without a question.
        click("MBtnCalibEmpty");
        // Still the one call from the reset, so the calibration asked nothing.
        QCOMPARE(f.dlg.calls.size(), 1);
        expectColumn("Empty", true, QStringLiteral("90000 Гц"));
    }

    void cancelledResetKeepsCalibration() {
        startOnPage();
        f.dlg.answer = DlgCancelled;
        click("MBtnCalibReset");
        // 3 is the empty bit 1 together with the full bit 2, so both points have survived.
        QCOMPARE(int(f.sensor(kAddress).calibState), 3);
        QVERIFY(f.window->PollEnabled());
    }

    void refusalTexts_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("expected");
        const QString unstable = QStringLiteral("Ошибка калибровки. Нестабильный уровень в баке.");
        QTest::newRow("1") << 1 << unstable;
        QTest::newRow("2") << 2 << QStringLiteral("Ошибка калибровки. \"Обратная\" калибровка.");
        QTest::newRow("3") << 3 << QStringLiteral("Разность уровней пустого и полного бака слишком мала.");
        // Code 13 shares its text with code 1, while 7 stands for a code without a text of its own
        // and gets the general one.
        QTest::newRow("13") << 13 << unstable;
        QTest::newRow("7") << 7 << QStringLiteral("Ошибка калибровки. Неизвестная ошибка.");
    }
    void refusalTexts() {
        QFETCH(int, code);
        QFETCH(QString, expected);
        startOnPage();
        // The refusal is set only after the page has been entered. The full point is already
        // calibrated, so the question comes first and the command is refused once it has been
        // applied.
        setSensor([code](sim::SensorModel &s) { s.refuse(CmdCalibrate, uint8_t(code)); });
        click("MBtnCalibFull");
        QCOMPARE(f.dlg.calls.size(), 2); // the question, then the error
        const auto call = f.dlg.calls.last();
        QCOMPARE(call.icon, int(MsgIconError));
        QCOMPARE(call.title, QStringLiteral("Калибровка датчика"));
        QCOMPARE(call.text, expected);
        QCOMPARE(call.flags, int(MsgDlgApply));
        QCOMPARE(call.applyCaption, QStringLiteral("Ok"));
    }

    void manualCalibration_data() {
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("heading");
        QTest::newRow("empty") << QByteArray("LbCalibEmptyValue") << true
                               << QStringLiteral("Ручная калибровка по пустому баку");
        QTest::newRow("full") << QByteArray("LbCalibFullValue") << false
                              << QStringLiteral("Ручная калибровка по полному баку");
    }
    void manualCalibration() {
        QFETCH(QByteArray, label);
        QFETCH(bool, empty);
        QFETCH(QString, heading);
        startOnPage();
        // Stays empty if the dialog never shows, and the comparison with the heading then fails.
        QString shown;
        answerManualDialog(empty ? QStringLiteral("97000") : QStringLiteral("83000"), &shown);
        click(label.constData());
        QCOMPARE(shown, heading);
        // Only the question passes through the recording dialog. The dialog for the frequency is a
        // real window, answered by the timer, and is not counted here.
        QCOMPARE(f.dlg.calls.size(), 1);
        QCOMPARE(f.dlg.calls[0].text, QStringLiteral("Произвести перекалибровку датчика вручную?"));
        const sim::SensorState state = f.sensor(kAddress);
        // The typed 97000 or 83000 must be stored, not the 90000 the sensor is measuring.
        QCOMPARE(empty ? state.freqEmpty : state.freqFull, empty ? 97000u : 83000u);
        QCOMPARE(text(label.constData()), empty ? QStringLiteral("97000 Гц") : QStringLiteral("83000 Гц"));
        QCOMPARE(f.statusText(), QStringLiteral("Ручная калибровка - ОК!"));
        QCOMPARE(f.statusKind(), int(StatSuccess));
    }

    void manualCancelReportsNothing() {
        startOnPage();
        QString shown;
        answerManualDialog(QString(), &shown);
        click("LbCalibFullValue");
        // Proves that the dialog did open. Without this check a click that did nothing would pass
        // the two comparisons below as well.
        QVERIFY(!shown.isEmpty());
        QCOMPARE(f.statusText(), QStringLiteral("Калибровка датчика по полному/пустому баку"));
        QCOMPARE(f.sensor(kAddress).freqFull, 80000u);
    }

    // The error dialog names the manual write's code although the refresh read the state again.
    void refusedManualWriteKeepsItsCode() {
        startOnPage();
        // Only the manual write is refused, so reading the state afterwards still succeeds. Code 3
        // leads to the same text as row "3" of refusalTexts.
        setSensor([](sim::SensorModel &s) { s.refuse(CmdWriteManualCalib, 3); });
        QString shown;
        answerManualDialog(QStringLiteral("83000"), &shown);
        click("LbCalibFullValue");
        QCOMPARE(f.statusText(), QStringLiteral("Ошибка ручной калибровки!"));
        QCOMPARE(f.statusKind(), int(StatError));
        // The last call is the error. The question whether to re-calibrate came before it, as both
        // points are calibrated at the start.
        QCOMPARE(f.dlg.calls.last().text,
                 QStringLiteral("Разность уровней пустого и полного бака слишком мала."));
    }

    void noQuestionWhenOnlyEmptyIsCalibrated() {
        // Only the empty bit is set, and the click goes to the full point. The question depends on
        // the point being changed, not on whether the sensor has any calibration.
        startOnPage([](sim::SensorState &s) { s.calibState = 1; });
        QString shown;
        answerManualDialog(QStringLiteral("96000"), &shown);
        click("LbCalibFullValue");
        QVERIFY(f.dlg.calls.isEmpty());
        QCOMPARE(shown, QStringLiteral("Ручная калибровка по полному баку"));
    }

    void noSensor_data() {
        QTest::addColumn<QByteArray>("control");
        QTest::newRow("empty") << QByteArray("MBtnCalibEmpty");
        QTest::newRow("full") << QByteArray("MBtnCalibFull");
        QTest::newRow("reset") << QByteArray("MBtnCalibReset");
        QTest::newRow("manual full") << QByteArray("LbCalibFullValue");
        QTest::newRow("manual empty") << QByteArray("LbCalibEmptyValue");
    }
    void noSensor() {
        QFETCH(QByteArray, control);
        // Without a connectSensor call the window has no sensor. The page can still be opened and
        // then shows its uncalibrated texts.
        QVERIFY(f.startUnselected());
        click("MBtnCalib");
        QCOMPARE(text("LbCalibEmptyState"), QStringLiteral("Не калиброван"));
        click(control.constData());
        QCOMPARE(f.statusText(), QStringLiteral("Нет связи с датчиком."));
        QCOMPARE(f.statusKind(), int(StatError));
        // The missing connection is noticed before any question is asked, so the user never
        // confirms something that cannot be carried out.
        QVERIFY(f.dlg.calls.isEmpty());
    }

    void clickWhilePortBusyRunsLater_data() {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<int>("action");
        QTest::newRow("full tank") << QByteArray("MBtnCalibFull") << int(ActCalibFull);
        QTest::newRow("manual empty label") << QByteArray("LbCalibEmptyValue") << int(ActCalibEmptyManual);
    }
    void clickWhilePortBusyRunsLater() {
        QFETCH(QByteArray, control);
        QFETCH(int, action);
        startOnPage();
        // Cancelling ends the delayed action at its question, which is all that this case needs to
        // see.
        f.dlg.answer = DlgCancelled;
        f.setBusy(true);
        click(control.constData());
        // The click only leaves its action number behind while the port is busy. The sequencer
        // picks it up once the port is free.
        QCOMPARE(f.window->NextAct(), action);
        QVERIFY(f.dlg.calls.isEmpty());
        f.setBusy(false);
        // The sequencer runs it with the main window as sender; the question belongs to the control.
        QTRY_COMPARE(f.dlg.calls.size(), 1);
        QCOMPARE(f.dlg.calls[0].text, action == ActCalibFull
                                          ? QStringLiteral("Произвести перекалибровку по полному баку?")
                                          : QStringLiteral("Произвести перекалибровку датчика вручную?"));
        QCOMPARE(f.window->NextAct(), 0);
    }

    // The reported case: "Сброс калибровки" clicked while "Калибровать" on an uncalibrated point
    // waits for the sensor, which refuses. The reset is due while the refusal's message is open; it
    // runs once the message is closed, with its own question shown and answered.
    void deferredActionWaitsForAnOpenDialog() {
        // Only the full point is calibrated, so calibrating the empty one starts without a
        // question and the first message on show is the refusal.
        startOnPage([](sim::SensorState &s) { s.calibState = kCalibFullBit; });
        setSensor([](sim::SensorModel &s) { s.refuse(CmdCalibrate, 1); });
        TFMyMsgDlg *dialog = f.window->Dialogs().FMyMsgDlg;
        QVERIFY(dialog);
        // Replaces the rig's recording dialog with the program's real one, because the case
        // depends on a dialog that stays open while timers run.
        f.window->SetMsgDlg(dialog);
        auto *sequencer = f.window->findChild<QTimer *>(QStringLiteral("TimerNextAct"));
        QVERIFY(sequencer);
        // Counts the sequencer's ticks, so the case can tell that it really ran while the message
        // was open.
        QSignalSpy ticks(sequencer, &QTimer::timeout);
        QStringList titles;
        // Only the first showing, the refusal, needs extra work. The second one is the question of
        // the reset and is simply applied.
        applyEachShowing(dialog, &titles, [&](int showing) {
            if (showing != 0)
                return;
            // The refusal stays on show while the sequencer ticks over it with the reset due.
            const int before = int(ticks.count());
            // The count starts with the dialog already open, so two further ticks must both have
            // found it there.
            QVERIFY(QTest::qWaitFor([&] { return ticks.count() >= before + 2; }));
            // The action is still waiting after those ticks: they neither ran it nor dropped it.
            QCOMPARE(f.window->NextAct(), int(ActCalibReset));
            // Lifted before the message closes, so the refusal cannot affect the reset that
            // follows.
            setSensor([](sim::SensorModel &s) { s.allow(CmdCalibrate); });
        });
        // The busy port makes the reset wait as the next action. Once it is free again, the reset
        // is due at the next sequencer tick.
        f.setBusy(true);
        click("MBtnCalibReset");
        QCOMPARE(f.window->NextAct(), int(ActCalibReset));
        f.setBusy(false);
        // Straight from the signal, so that no sequencer tick comes before the calibration starts.
        emit f.child<TMyBCP>("MBtnCalibEmpty")->clicked();
        QTRY_COMPARE(titles.size(), 2);
        // The order matters: the refusal of the calibration first, then the question of the reset.
        QCOMPARE(titles,
                 QStringList({QStringLiteral("Калибровка датчика"), QStringLiteral("Сброс калибровки")}));
        // The second title is noted before its button is pressed, so the reset may still be
        // running here and its result has to be waited for.
        QTRY_COMPARE(f.statusText(), QStringLiteral("Сброс калибровки датчика - ОК!"));
        QCOMPARE(int(f.sensor(kAddress).calibState), 0);
        QCOMPARE(f.window->NextAct(), 0);
    }
};

// Provides main() with a QApplication, which the widgets need. The moc include below is required
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestCalibroPage)
#include "tst_calibro_page.moc"
