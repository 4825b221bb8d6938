// The tare page end to end: the real main window, headless, talking to a simulated sensor over a
// pseudo-terminal as a PC talks to a sensor on its serial port.

#include "PageRig.h"
#include "codec/LevelCalc.h"
#include "dialogs/MsgDlg.h"
#include "dialogs/UDrainStart.h"
#include "dialogs/UTankGeometry.h"
#include "mainwindow/AppWindows.h"
#include "mainwindow/UMain.h"
#include "mainwindow/logic/DeferredActions.h"
#include "mainwindow/pages/TareCurveChart.h"
#include "mainwindow/pages/TareCurveWindow.h"
#include "mainwindow/pages/TarirPage.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"
#include "serial/SerialLink.h"
#include "service/SensorTable.h"
#include "settings/FormSettings.h"
#include "sim/PtyBus.h"
#include "tare/TareTable.h"
#include "tare/TareTransfer.h"
#include "tare/model/TareTableModel.h"
#include "tests/dialogs/ModalAction.h"
#include "tests/support/TareTables.h"
#include "ui/ErrorMark.h"
#include "ui/MyBCP.h"
#include "ui/MyChBox.h"
#include "ui/Pictures.h"

#include <QAction>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

#include <sys/stat.h>

using namespace orsa;
using namespace orsa::testing;
using orsa::testing::tableOf;
using orsa::testing::tableOfNumbers;

// Both types are used as columns of test data tables, and QTest::addColumn needs them known to the
// meta-type system.
Q_DECLARE_METATYPE(orsa::CellMark)
Q_DECLARE_METATYPE(std::optional<int>)
using orsa::sim::FaultKind;
using orsa::sim::FaultSpec;
using orsa::sim::PtyBus;
using orsa::sim::SensorConfig;
using orsa::sim::SensorModel;
using orsa::sim::SensorState;

namespace {

// Stand-ins for a file's content in the import tables: make something other than a regular file.
const QByteArray kLinkToZero = QByteArrayLiteral("<link to /dev/zero>");
// Only a marker that importFailureKeepsTheGrid() compares with the content column: on a match it
// makes a pipe instead of writing these bytes. It must not equal the content of any real row.
const QByteArray kPipe = QByteArrayLiteral("<pipe without a writer>");
// Makes the same test create a folder under the chosen name, to see that a folder is refused like
// the other things that are no file.
const QByteArray kFolder = QByteArrayLiteral("<folder>");

constexpr uint8_t kAddress = 3;
// The speed the rig starts with, used again to reopen the port in levelGreysWhileRepliesStop()
// after the bus was dropped.
constexpr uint32_t kBaud = 19200;

// Takes the cells as volume, value, volume, value and keeps their text as it is, so a test can
// build rows that are empty or hold no number, such as "1x". The loop needs both cells of a row,
// so a single cell left at the end is dropped.
TareTable textTable(const QStringList &cells) {
    QList<TareRow> list;
    for (qsizetype i = 0; i + 1 < cells.size(); i += 2)
        list.append({cells[i], cells[i + 1]});
    return TareTable::fromRows(list);
}

} // namespace

// The tests work on the real page and compare four things: the grid's table, the sensor's
// committed table, the status line and the bus's frame count. The rig stands in for the message
// dialogs and init() for the file dialogs, while the modal drain and geometry dialogs are answered
// by callbacks armed before they open. Rows are counted from 1 in the table, the marks and the
// texts, but from 0 in the grid's model.
class TestTarirPage : public QObject {
    Q_OBJECT

    PageRig m_rig;
    // Fetched anew by init() for each test and valid until cleanup() stops the rig; the tests
    // never own it.
    TTarirPage *m_page = nullptr;
    // Every call of a file dialog adds two entries, the title and then the filter, so two dialogs
    // leave four.
    QStringList m_chooserCalls;
    // The answer of both the save and the open dialog. init() clears it, and an empty path is what
    // a cancelled dialog gives.
    QString m_chosenPath;
    QString m_chosenFilter; // the filter the save dialog says was chosen; empty: it says nothing

    template <typename T> T *child(const char *name) const { return m_rig.child<T>(name); }
    void click(const char *name) const { m_rig.click(name); }
    QTableView *grid() const { return child<QTableView>("STGTarTbl"); }

    SensorState sensor() const { return m_rig.sensor(kAddress); }
    // Hands the function the live state of the simulated sensor. Such a change happens behind the
    // program's back: the page shows it only after a poll, an entry to the page or a new
    // identification.
    template <typename Fn> void changeSensor(Fn &&fn) {
        m_rig.changeSensor(kAddress, [&](SensorModel &s) { fn(s.state()); });
    }
    void setSensorTable(const QList<QPair<int, int>> &rows) {
        changeSensor([&](SensorState &s) {
            // All rows are reset first, so that no row of an earlier table stays behind the new
            // count, where a read of the whole last block would find it.
            s.table.fill({});
            for (qsizetype i = 0; i < rows.size(); ++i)
                s.table[std::size_t(i)] = {uint16_t(rows[i].first), uint16_t(rows[i].second)};
            s.tableRows = uint8_t(rows.size());
        });
    }
    // Returns just the rows the sensor counts as its table, from one snapshot. Rows staged by an
    // unfinished write do not appear here, which the failure tests rely on.
    QList<QPair<int, int>> committedTable() {
        const SensorState state = sensor();
        QList<QPair<int, int>> rows;
        for (int i = 0; i < state.tableRows; ++i)
            rows.append({state.table[std::size_t(i)].volume, state.table[std::size_t(i)].value});
        return rows;
    }
    // One polling tick, as TimerExch runs it.
    void pollTick() { m_rig.window->TimerExchTimer(); }
    // Goes through the menu button, unlike the tests that call ShowPage(). The click also reads
    // the level and starts polling: liveLevelIsMarkedOnTheCurve() finds no marker before it and
    // one after.
    void enterPage() {
        click("MBtnTarir");
        QCOMPARE(m_rig.window->CurrentPage(), PageTarir);
    }

    // Chooses draining in the grid's menu and answers its dialog: started with fullVolume, or
    // cancelled when there is none.
    void answerDrainStart(std::optional<int> fullVolume) {
        auto *dialog = m_page->findChild<TFDrainStart *>();
        QVERIFY(dialog);
        bool leftOpen = false;
        // The answer has to be arranged before the action is triggered, because the modal dialog
        // keeps trigger() from returning until it is closed. leftOpen reports a dialog that the
        // callback did not bring to a close.
        whenShown(
            dialog,
            [dialog, fullVolume] {
                if (!fullVolume) {
                    QTest::mouseClick(dialog->findChild<QWidget *>("MBtnDrainCancel"), Qt::LeftButton);
                    return;
                }
                // A spin box limits what it is given to its range. This is how 65000 in
                // drainStartDialog_data() turns into a drain from 59999 litres.
                dialog->findChild<QSpinBox *>("EdFullVolume")->setValue(*fullVolume);
                QTest::mouseClick(dialog->findChild<QWidget *>("MBtnDrainStart"), Qt::LeftButton);
            },
            &leftOpen);
        child<QAction>("TarirDrain")->trigger();
        QVERIFY(!leftOpen);
    }
    void chooseDraining(int fullVolume, int step) {
        answerDrainStart(fullVolume);
        // Filling and draining exclude each other, so the page's state and both menu entries are
        // checked before a test builds on them. The step is set only after the dialog has been
        // answered.
        QVERIFY(m_page->Draining());
        QVERIFY(child<QAction>("TarirDrain")->isChecked());
        QVERIFY(!child<QAction>("TarirFill")->isChecked());
        child<QSpinBox>("BCTBTarirStep")->setValue(step);
    }

private slots:
    void init() {
        QVERIFY(m_rig.start({{kAddress, kBaud}}));
        m_page = qobject_cast<TTarirPage *>(m_rig.window->Page(PageTarir));
        QVERIFY(m_page);
        // QtTest uses one object for all tests, so what an earlier test left in these members has
        // to be cleared by hand.
        m_chooserCalls.clear();
        m_chosenPath.clear();
        m_chosenFilter.clear();
        TareFileChooser chooser;
        chooser.save = [this](QWidget *, const QString &title, const QString &filter, QString *selected) {
            m_chooserCalls << title << filter;
            // The filter is reported only when a test has set one. Left empty, it plays a dialog
            // that does not say which filter was chosen.
            if (selected && !m_chosenFilter.isEmpty())
                *selected = m_chosenFilter;
            return m_chosenPath;
        };
        // Both dialogs share one function, so the open dialog records its calls and answers with
        // the same path as the save dialog.
        chooser.open = chooser.save;
        m_page->SetFileChooser(chooser);
    }

    void cleanup() { m_rig.stop(); }

    // --- layout and texts ---

    void panels_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("table") << "BCPTarTbl" << QRect(8, 8, 268, 480);
        QTest::newRow("buttons") << "BCPTarirBtn" << QRect(284, 8, 230, 160);
        QTest::newRow("level") << "BCPLevelTarir" << QRect(522, 8, 96, 480);
        QTest::newRow("actions") << "BCPTarirActs" << QRect(284, 176, 230, 312);
        QTest::newRow("use table") << "BCPUseTarTbl" << QRect(8, 494, 610, 38);
        // Geometry is relative to the parent, so the grid's 2, 2 is its place inside the table
        // panel and not on the page.
        QTest::newRow("grid") << "STGTarTbl" << QRect(2, 2, 264, 476);
    }
    void panels() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QCOMPARE(child<QWidget>(name.toLatin1().constData())->geometry(), geometry);
    }

    // This state is the ground the other tests stand on: filling with a step of 5, N chosen, and a
    // single row of volume 0 and value 30, from which the first added row gets volume 5.
    void startUpState() {
        QVERIFY(child<QWidget>("BCPUseTarTbl")->isHidden());
        QVERIFY(child<TMyChBox>("ChBoxTarirLevelN")->checked());
        QVERIFY(!child<TMyChBox>("ChBoxTarirFreqF")->checked());
        QCOMPARE(child<TMyChBox>("ChBoxTarirLevelN")->imageSet(), TMyChBox::RadioImages);
        QCOMPARE(child<TMyChBox>("ChBoxUseTarTbl")->imageSet(), TMyChBox::CheckBoxImages);
        QVERIFY(!child<TMyChBox>("ChBoxUseTarTbl")->checked());
        const auto *step = child<QSpinBox>("BCTBTarirStep");
        QCOMPARE(step->value(), 5);
        QCOMPARE(step->minimum(), 0);
        QCOMPARE(step->maximum(), 254);
        QVERIFY(!m_page->Draining());
        QVERIFY(child<QAction>("TarirFill")->isChecked());
        QVERIFY(!child<QAction>("TarirDrain")->isChecked());
        QCOMPARE(child<QLabel>("LbLevelProcTarir")->text(), QStringLiteral("0%"));
        QCOMPARE(child<QLabel>("LbTarirRawFreq")->text(), QStringLiteral("88128 Гц"));
        QCOMPARE(m_page->Table(), tableOf({"0:30"}));

        const QAbstractItemModel *model = grid()->model();
        QCOMPARE(model->columnCount(), 3);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("№"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Объем, л."));
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Знач. ДУТ"));
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("1"));
        QCOMPARE(grid()->columnWidth(0), 43);
        QCOMPARE(grid()->columnWidth(1), 96);
        QCOMPARE(grid()->columnWidth(2), 96);
    }

    void languageChangeTakesTheCatalogueCaptions() {
        // The event is sent without switching the language, so the captions change from the
        // start-up texts to the catalogue's, as in the volume heading. sendEvent() delivers at
        // once and does not take the event over, so it may live on the stack.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(m_page, &change);
        QCOMPARE(grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Объём, л"));
        QCOMPARE(grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("№"));
        QCOMPARE(child<TMyChBox>("ChBoxTarirLevelN")->caption(), QStringLiteral("Уровень (N)"));
        QCOMPARE(child<TMyChBox>("ChBoxTarirFreqF")->caption(), QStringLiteral("Частота (F)"));
        QCOMPARE(child<TMyBCP>("MBtnClearTarTblPC")->caption(), QStringLiteral("Очистить (Конф.)"));
        QCOMPARE(child<TMyBCP>("MBtnTarirTblPrint")->caption(), QStringLiteral("Распечатать"));
    }

    // --- typing into the grid ---

    void typedKeys_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("backspace");
        QTest::addColumn<QString>("cell");
        QTest::newRow("digits") << "125" << false << "125";
        // The letters, the minus and the blank are dropped one by one while the digits around them
        // are kept, so "1a-2 b3" leaves 123.
        QTest::newRow("letters minus blank ignored") << "1a-2 b3" << false << "123";
        QTest::newRow("backspace works") << "456" << true << "45";
    }
    void typedKeys() {
        QFETCH(QString, keys);
        QFETCH(bool, backspace);
        QFETCH(QString, cell);
        m_rig.window->ShowPage(PageTarir);
        m_page->SetTable(tableOf({"0:30", "5:40"}));
        // The model counts rows from 0 and the table from 1, so this index is the cell read below
        // as text(2, 1). The column number is the same in both.
        grid()->setCurrentIndex(grid()->model()->index(1, 1));
        // The first key opens the cell's editor, the others go to it.
        QTest::keyClick(grid(), keys.front().toLatin1());
        auto *editor = grid()->findChild<QLineEdit *>();
        QVERIFY(editor);
        for (const QChar key : keys.mid(1))
            QTest::keyClick(editor, key.toLatin1());
        if (backspace)
            QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view takes the editor's text in a queued call.
        QTRY_COMPARE(m_page->Table().text(2, 1), cell);
    }

    void aLetterAloneStartsNoEditing() {
        grid()->setCurrentIndex(grid()->model()->index(0, 1));
        QTest::keyClick(grid(), 'x');
        // The view may keep an editor it has hidden, so either no editor or an invisible one
        // counts as not editing.
        QVERIFY(!grid()->findChild<QLineEdit *>() || !grid()->findChild<QLineEdit *>()->isVisible());
        QCOMPARE(m_page->Table(), tableOf({"0:30"}));
    }

    void movingDownFromTheLastRowAddsANumberedRow() {
        grid()->setCurrentIndex(grid()->model()->index(0, 1));
        // There is no row below the only one, so the key adds an empty row, gives it number 2 and
        // moves the current cell there.
        QTest::keyClick(grid(), Qt::Key_Down);
        QCOMPARE(m_page->Table().rowCount(), 2);
        QCOMPARE(grid()->model()->index(1, 0).data().toString(), QStringLiteral("2"));
        QCOMPARE(grid()->currentIndex().row(), 1);
    }

    // --- the context menu ---

    void insertRowRenumbers() {
        m_page->SetTable(tableOf({"0:30", "5:40", "10:50"}));
        grid()->setCurrentIndex(grid()->model()->index(1, 1));
        child<QAction>("AddStr")->trigger();
        // The empty row goes in above the current one: row 2 was current, so 5/40 moves down to
        // row 3. The loop then checks that the numbers again run from 1 to 4 without a gap.
        QCOMPARE(m_page->Table(), textTable({"0", "30", "", "", "5", "40", "10", "50"}));
        for (int row = 0; row < 4; ++row)
            QCOMPARE(grid()->model()->index(row, 0).data().toString(), QString::number(row + 1));
    }

    void insertIntoAFullTableDoesNothing() {
        // The grid is filled to the limit of rows. The content does not matter here, since the
        // insert is refused on the count alone, without a question or a message.
        QList<TareRow> rows(kTareMaxRows, TareRow{QStringLiteral("1"), QStringLiteral("2")});
        m_page->SetTable(TareTable::fromRows(rows));
        child<QAction>("AddStr")->trigger();
        QCOMPARE(m_page->Table().rowCount(), kTareMaxRows);
        QVERIFY(m_rig.dlg.calls.isEmpty());
    }

    void deleteRowAsks_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("deleted") << int(DlgApplied) << 4;
        QTest::newRow("kept") << int(DlgCancelled) << 5;
    }
    void deleteRowAsks() {
        QFETCH(int, answer);
        QFETCH(int, rowsAfter);
        m_page->SetTable(tableOf({"0:30", "5:40", "10:50", "15:60", "20:70"}));
        // Model row 2 is row 3 for the user, which is the number the question has to name.
        grid()->setCurrentIndex(grid()->model()->index(2, 1));
        m_rig.dlg.answer = answer;
        child<QAction>("DelStr")->trigger();
        QCOMPARE(m_rig.dlg.calls.size(), 1);
        const DialogCall call = m_rig.dlg.calls.front();
        QCOMPARE(call.icon, 1);
        QCOMPARE(call.title, QStringLiteral("Удалить строку?"));
        QCOMPARE(call.text, QStringLiteral("Удалить строку 3?"));
        QCOMPARE(call.flags, 6);
        QCOMPARE(call.cancelCaption, QStringLiteral("Отменить"));
        QCOMPARE(call.applyCaption, QStringLiteral("Удалить"));
        QCOMPARE(m_page->Table().rowCount(), rowsAfter);
        // With row 3 (10/50) gone, the row after it moves up, so volume 15 now stands third. The
        // last row's number is checked as well, because the numbers have to close the gap.
        if (answer == DlgApplied)
            QCOMPARE(m_page->Table().text(3, 1), QStringLiteral("15"));
        QCOMPARE(grid()->model()->index(rowsAfter - 1, 0).data().toString(), QString::number(rowsAfter));
    }

    // The grid never gets empty this way: with a single row left the command does nothing and does
    // not even ask.
    void deleteTheOnlyRowDoesNothing() {
        child<QAction>("DelStr")->trigger();
        QVERIFY(m_rig.dlg.calls.isEmpty());
        QCOMPARE(m_page->Table(), tableOf({"0:30"}));
    }

    // --- N or F ---

    void choosingNOrF() {
        auto *n = child<TMyChBox>("ChBoxTarirLevelN");
        auto *f = child<TMyChBox>("ChBoxTarirFreqF");
        QTest::mouseClick(f, Qt::LeftButton);
        QVERIFY(f->checked() && !n->checked());
        // A second click on the chosen box must not clear it, because exactly one of N and F
        // decides which value an added row takes.
        QTest::mouseClick(f, Qt::LeftButton);
        QVERIFY(f->checked() && !n->checked());
        QTest::mouseClick(n, Qt::LeftButton);
        QVERIFY(n->checked() && !f->checked());
    }

    // --- the level display ---

    void levelDisplay_data() {
        QTest::addColumn<int>("calibState");
        QTest::addColumn<uint>("rawFreq");
        QTest::addColumn<QString>("levelN");
        QTest::addColumn<QString>("freqF");
        QTest::addColumn<int>("percent");
        // The expected numbers fit a share taken on the period, not on the frequency: (1/90000 -
        // 1/100000) / (1/80000 - 1/100000) = 0.444. Then N = 30 + 0.444 * 4065 = 1836, F = 30 +
        // 0.444 * 1970 = 905, and the percentage is 44, although 90000 lies halfway between the
        // two frequencies.
        QTest::newRow("in range") << 3 << 90000u << "1836"
                                  << "905" << 44;
        // Above the empty frequency N and F both show 20, below the 30 of an empty tank, while the
        // percentage stops at 0.
        QTest::newRow("above empty") << 3 << 101000u << "20"
                                     << "20" << 0;
        QTest::newRow("below full") << 3 << 78400u << "5000"
                                    << "2050" << 100;
        // 39999 is just under half of the full frequency, 40000, and gives a different pair of
        // numbers from the row before. The percentage stays at 100 in both.
        QTest::newRow("below half full") << 3 << 39999u << "6000"
                                         << "2100" << 100;
        // Without a finished calibration the two frequencies are not used: the display shows fixed
        // middle values, although the reading is the same as in the first row.
        QTest::newRow("not calibrated") << 1 << 90000u << "2048"
                                        << "1000" << 50;
    }
    void levelDisplay() {
        QFETCH(int, calibState);
        QFETCH(uint, rawFreq);
        QFETCH(QString, levelN);
        QFETCH(QString, freqF);
        QFETCH(int, percent);
        changeSensor([&](SensorState &s) {
            s.calibState = uint8_t(calibState);
            s.freqEmpty = 100000;
            s.freqFull = 80000;
            s.output.freqOutMax = 2000;
            s.rawFreq = rawFreq;
        });
        // The calibration is read when the sensor is identified. Without this the page would work
        // with the constants from before changeSensor().
        QVERIFY(m_rig.dut.Identify());
        enterPage();
        QCOMPARE(child<TMyChBox>("ChBoxTarirLevelN")->caption(), QStringLiteral("Уровень (N) : ") + levelN);
        QCOMPARE(child<TMyChBox>("ChBoxTarirFreqF")->caption(), QStringLiteral("Частота (F) : ") + freqF);
        QCOMPARE(child<QLabel>("LbLevelProcTarir")->text(), QString::number(percent) + u'%');
        QCOMPARE(child<QLabel>("LbTarirRawFreq")->text(), QString::number(rawFreq) + QStringLiteral(" Гц"));
        const auto series = child<QChartView>("Chart2")->chart()->series();
        QCOMPARE(series.size(), 1);
        const auto *bars = qobject_cast<QBarSeries *>(series.front());
        QVERIFY(bars);
        QCOMPARE(bars->count(), 1);
        // The chart holds one series with one set and one bar, and the bar has to carry the same
        // percentage as the label.
        QCOMPARE(bars->barSets().front()->at(0), double(percent));
        QVERIFY(m_rig.window->PollEnabled());
    }

    void levelColoursFollowSteadiness() {
        const auto *label = child<QLabel>("LbLevelProcTarir");
        const auto barColour = [this] {
            const auto *bars =
                qobject_cast<QBarSeries *>(child<QChartView>("Chart2")->chart()->series().front());
            return bars->barSets().front()->color();
        };
        const QColor red(255, 60, 60);
        // Four equal readings are not enough: the level counts as steady only from the fifth on.
        // The readings are given to the page directly, so neither the bus nor the timer has a part
        // in this.
        for (int i = 0; i < 4; ++i) {
            m_page->RenewTarirData(90000);
            QCOMPARE(barColour(), red);
        }
        m_page->RenewTarirData(90000);
        QVERIFY(m_page->FreqSteady());
        QCOMPARE(barColour(), QColor(0, 200, 0));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 170, 0));
        QCOMPARE(child<QLabel>("LbTarirRawFreq")->palette().color(QPalette::WindowText), QColor(0, 170, 0));
        // 90020 lies 0.018 % above the mean of 90004 (inside), 90100 0.09 % (outside).
        m_page->RenewTarirData(90020);
        QCOMPARE(barColour(), QColor(0, 200, 0));
        m_page->RenewTarirData(90100);
        QCOMPARE(barColour(), red);
        QCOMPARE(label->palette().color(QPalette::WindowText), red);
    }

    void pollingTickRefreshesTheDisplay() {
        enterPage();
        // The reading changes after the page was entered, so the new number can only come from the
        // polling tick that follows.
        changeSensor([](SensorState &s) { s.rawFreq = 85000; });
        pollTick();
        QCOMPARE(child<QLabel>("LbTarirRawFreq")->text(), QStringLiteral("85000 Гц"));
    }

    // A sensor that stops answering (or a lost port): the level display keeps its last values,
    // greyed and disabled, until a reply gives the colours back.
    void levelGreysWhileRepliesStop_data() {
        QTest::addColumn<bool>("portLost");
        QTest::newRow("no reply") << false;
        QTest::newRow("port lost") << true;
    }
    void levelGreysWhileRepliesStop() {
        QFETCH(bool, portLost);
        enterPage();
        const auto *percent = child<QLabel>("LbLevelProcTarir");
        const auto *raw = child<QLabel>("LbTarirRawFreq");
        const auto barColour = [this] {
            const auto *bars =
                qobject_cast<QBarSeries *>(child<QChartView>("Chart2")->chart()->series().front());
            return bars->barSets().front()->color();
        };
        const QString rawShown = raw->text();
        const QString percentShown = percent->text();
        if (portLost) {
            m_rig.bus->drop();
            pollTick(); // loses the port; the next tick tells it
        } else {
            // The port stays open here and the sensor merely stops answering, whereas drop() takes
            // the port itself away. Both have to look the same on the page.
            sim::FaultSpec silence;
            silence.kind = sim::FaultKind::Silence;
            m_rig.bus->setFault(silence);
        }
        pollTick();
        // The last numbers stay readable. Only the colour and the disabled state tell the user
        // that they are no longer current.
        QCOMPARE(raw->text(), rawShown);
        QCOMPARE(percent->text(), percentShown);
        for (const QLabel *label : {percent, raw}) {
            QVERIFY(!label->isEnabled());
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(200, 200, 200));
        }
        // rgb() reduces both colours to eight bits a channel, so the comparison does not depend on
        // how the chart stores its colour.
        QCOMPARE(barColour().rgb(), QColor(200, 200, 200).rgb());

        if (portLost) {
            QVERIFY(m_rig.bus->restore());
            // After a lost port the link has to be opened again on the restored bus, and entering
            // the page starts the readings again. After mere silence the next answered tick is
            // enough.
            QVERIFY(testing::openOnBus(m_rig.link.port(), *m_rig.bus, kBaud));
            enterPage();
        } else {
            m_rig.bus->clearFault();
            pollTick();
        }
        // Green or red again, as the steadiness of the new readings says.
        for (const QLabel *label : {percent, raw}) {
            QVERIFY(label->isEnabled());
            QVERIFY(label->palette().color(QPalette::WindowText) != QColor(200, 200, 200));
        }
        QVERIFY(barColour().rgb() != QColor(200, 200, 200).rgb());
    }

    // --- the curve and the order breaks ---

    QVariant cellBackground(int gridRow, int column) const {
        // Takes a row counted from 1, as the marks and the texts do. This helper and the two below
        // stand among the private slots, but QtTest runs only slots without parameters that return
        // nothing, so they are not taken for tests.
        return grid()->model()->index(gridRow - 1, column).data(Qt::BackgroundRole);
    }
    TTareCurveChart *curveChart() const { return m_page->CurveWindow()->chart(); }
    // Types as a user would, and needs at least one digit because the first one opens the editor.
    // The wait at the end is part of the job: the view commits the text later, and the caller may
    // go on only when the table holds it.
    void typeIntoCell(int gridRow, int column, const QString &digits) {
        grid()->setCurrentIndex(grid()->model()->index(gridRow - 1, column));
        // The first key opens the cell's editor with that key as its text, the others go to it.
        QTest::keyClick(grid(), digits.front().toLatin1());
        auto *editor = grid()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QTest::keyClicks(editor, digits.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(m_page->Table().text(gridRow, column), digits);
    }

    // A repeated value and a fall are marked in the grid and on the curve before any write.
    void breaksAreMarkedInTheGridAndOnTheCurve_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("repeated value") << QStringList{"0", "30", "10", "100", "20", "100"} << 3
                                        << int(TareColValue) << "Повторяет значение строки 2 (100)";
        // Only row 2 is a break: 100 is less than the 300 above it, while 400 in row 3 is greater
        // than both. The mark goes to the row that falls, not to the one before.
        QTest::newRow("value falls") << QStringList{"0", "300", "10", "100", "20", "400"} << 2
                                     << int(TareColValue) << "Меньше значения строки 1 (300)";
        // The volume is the broken column here, while the values 30 and 100 rise as they should.
        QTest::newRow("repeated volume") << QStringList{"0", "30", "0", "100"} << 2 << int(TareColVolume)
                                         << "Повторяет значение строки 1 (0)";
    }
    // The curve opens beside the main window, not over the grid it draws: where the screen has no
    // room beside the window, against the screen's edge farther from it, still on the screen.
    void curveWindowOpensBesideTheMainWindow_data() {
        QTest::addColumn<int>("windowLeft");
        QTest::newRow("window at the left edge") << 0;
        QTest::newRow("window at the right edge") << -1;
    }
    void curveWindowOpensBesideTheMainWindow() {
        QFETCH(int, windowLeft);
        m_rig.window->ShowPage(PageTarir);
        const QRect screen = m_rig.window->screen()->availableGeometry();
        // The smallest window leaves the most room beside it, so the curve has the best chance to
        // fit without touching it.
        m_rig.window->resize(m_rig.window->minimumSize());
        // QRect::right() is the last pixel inside the rectangle, so a window flush with the right
        // edge starts at right - width + 1.
        m_rig.window->move(windowLeft < 0 ? screen.right() - m_rig.window->width() + 1 : screen.left(),
                           screen.top());
        QCoreApplication::processEvents();
        click("MBtnTarirCurve");
        const QRect main = m_rig.window->frameGeometry();
        const QRect curve = m_page->CurveWindow()->frameGeometry();
        QVERIFY(m_page->CurveWindow()->isVisible());
        QCOMPARE(curve.top(), screen.top());
        const int roomRight = screen.right() - main.right();
        const int roomLeft = main.left() - screen.left();
        // What is expected depends on the screen the test runs on. If the larger gap is wider than
        // the curve window, the two must not overlap. Otherwise the curve has to sit against the
        // screen's edge on the side with more room, the right one when both are equal.
        if (std::max(roomRight, roomLeft) > curve.width())
            QVERIFY(!curve.intersects(main));
        else if (roomRight >= roomLeft)
            QCOMPARE(curve.right(), screen.right());
        else
            QCOMPARE(curve.left(), screen.left());
        m_page->CurveWindow()->hide();
    }

    void breaksAreMarkedInTheGridAndOnTheCurve() {
        QFETCH(QStringList, cells);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, toolTip);
        m_rig.window->ShowPage(PageTarir);
        m_page->SetTable(textTable(cells));
        click("MBtnTarirCurve");
        QVERIFY(m_page->CurveWindow()->isVisible());
        // The mark of an order break is a background of its own and comes from the table's content
        // alone. It is separate from the refusal mark, which is why ErrCell() must still be unset
        // at the end.
        QCOMPARE(cellBackground(row, column).value<QColor>(), QColor::fromRgb(kTareBreakCellRgb));
        QCOMPARE(grid()->model()->index(row - 1, column).data(Qt::ToolTipRole).toString(), toolTip);
        QCOMPARE(m_page->OrderBreaks().size(), 1);
        QCOMPARE(curveChart()->brokenRows(), QList<int>{row});
        QCOMPARE(curveChart()->curvePoints().size(), cells.size() / 2);
        // Nothing was sent and nothing is marked as a refusal.
        QVERIFY(!m_page->ErrCell().isSet());
    }

    // Typing mends or makes breaks at once, and the curve takes every edit.
    void curveFollowsTheEdits() {
        m_rig.window->ShowPage(PageTarir);
        m_page->SetTable(tableOf({"0:30", "10:100", "20:100"}));
        click("MBtnTarirCurve");
        QCOMPARE(curveChart()->brokenRows(), QList<int>{3});

        // Row 3 repeated the 100 of row 2. With 200 it rises again, and the mark has to go from
        // both the grid and the curve.
        typeIntoCell(3, TareColValue, QStringLiteral("200"));
        QVERIFY(!cellBackground(3, TareColValue).isValid());
        QVERIFY(curveChart()->brokenRows().isEmpty());
        // A point of the curve is value first, volume second: the sensor's reading runs along x
        // and the litres along y.
        QCOMPARE(curveChart()->curvePoints().last(), QPointF(200, 20));

        // Now row 2 falls below the 30 of row 1 and is the only break, since 200 in row 3 is still
        // above 5.
        typeIntoCell(2, TareColValue, QStringLiteral("5"));
        QCOMPARE(curveChart()->brokenRows(), QList<int>{2});
        QCOMPARE(cellBackground(2, TareColValue).value<QColor>(), QColor::fromRgb(kTareBreakCellRgb));

        // Row 2, the broken one, is made current and deleted through the handler itself. What
        // remains, 30 and 200, is in order again.
        grid()->setCurrentIndex(grid()->model()->index(1, 1));
        m_rig.dlg.answer = DlgApplied;
        m_page->DelStrClick(nullptr);
        QVERIFY(curveChart()->brokenRows().isEmpty());
        QCOMPARE(curveChart()->curvePoints(), (QList<QPointF>{{30, 0}, {200, 20}}));
        // The write refuses what the grid showed: the repeated value, first break of the table.
        m_page->SetTable(tableOf({"0:30", "10:100", "20:100"}));
        click("MBtnTarTblWrite");
        // The write stops at the first break the grid had marked, so the user is sent to a cell
        // already shown as wrong.
        QCOMPARE(m_page->ErrCell(), (CellMark{3, TareColValue}));
    }

    // The live level is a ring on the curve at the value a new row would take.
    void liveLevelIsMarkedOnTheCurve() {
        changeSensor([](SensorState &s) {
            s.calibState = 3;
            s.freqEmpty = 100000;
            s.freqFull = 80000;
            s.output.freqOutMax = 2000;
            s.rawFreq = 90000; // N 1836, F 905
        });
        QVERIFY(m_rig.dut.Identify());
        m_page->SetTable(tableOf({"0:30", "100:1030", "200:2030"}));
        click("MBtnTarirCurve");
        // No reading has reached the page yet, so the curve has nothing to mark. Entering the page
        // brings the first one.
        QVERIFY(!curveChart()->liveMarker());
        enterPage();
        // The volume is read off the line between the two nearest rows: 1836 lies 806 of 1000
        // above 1030, so 100 + 80.6 = 180.6. For F it is 905 - 30 = 875 of 1000, which gives 87.5.
        QCOMPARE(curveChart()->liveMarker(), std::optional<QPointF>(QPointF(1836, 180.6)));
        QTest::mouseClick(child<TMyChBox>("ChBoxTarirFreqF"), Qt::LeftButton);
        QCOMPARE(curveChart()->liveMarker(), std::optional<QPointF>(QPointF(905, 87.5)));
    }

    // --- adding rows ---

    void addRowsWhileTheTankFills() {
        enterPage();
        // The frequency falls as the level rises, so these descending readings make a filling tank
        // and give rising values.
        const uint32_t freqs[] = {98000, 95000, 90000, 86000};
        QList<QPair<int, int>> expected{{0, 30}};
        for (const uint32_t freq : freqs) {
            changeSensor([&](SensorState &s) { s.rawFreq = freq; });
            pollTick();
            click("MBtnTarirAdd");
            QVERIFY(m_rig.statusIs(StatSuccess, QStringLiteral("Строка добавлена")));
            // The expected value is computed by the same function the program uses, with the
            // calibration of the simulated sensor at its start. This test is therefore about the
            // rows and volumes, while levelDisplay() pins the numbers themselves.
            const LevelReading level = ComputeLevel(3, 100000, 80000, 2000, freq);
            // Each volume is the one above plus the step of 5: 5, 10, 15 and 20 after the starting
            // row of 0.
            expected.append({expected.back().first + 5, level.n});
        }
        QCOMPARE(m_page->Table(), tableOfNumbers(expected));
        QCOMPARE(grid()->model()->index(4, 0).data().toString(), QStringLiteral("5"));

        // F instead of N, and a step of 10.
        QTest::mouseClick(child<TMyChBox>("ChBoxTarirFreqF"), Qt::LeftButton);
        child<QSpinBox>("BCTBTarirStep")->setValue(10);
        changeSensor([](SensorState &s) { s.rawFreq = 82000; });
        pollTick();
        click("MBtnTarirAdd");
        // Row 6 follows the volume 20 with the new step of 10 and so gets 30. The step is taken at
        // the time of the click, and earlier rows keep theirs.
        QCOMPARE(m_page->Table().text(6, 1), QString::number(expected.back().first + 10));
        QCOMPARE(m_page->Table().text(6, 2), QString::number(ComputeLevel(3, 100000, 80000, 2000, 82000).f));
        QVERIFY(m_rig.window->PollEnabled());
    }

    void addRowRefusals_data() {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("stable");
        QTest::addColumn<QString>("lastVolume");
        QTest::addColumn<QString>("message");
        QTest::newRow("no sensor") << false << true << "0"
                                   << "Нет связи с датчиком.";
        QTest::newRow("unstable") << true << false << "0"
                                  << "Уровень не стабилен: ";
        QTest::newRow("empty volume") << true << true << ""
                                      << "Ошибочное значение";
        // Row 2 itself already holds a volume that cannot be stored, so it is refused before the
        // step is added. In the last row of the data it is the sum 59995 + 5 that reaches the
        // limit.
        QTest::newRow("volume above 65535") << true << true << "70000"
                                            << "Ошибочное значение";
        QTest::newRow("volume marking an empty row") << true << true << "60000"
                                                     << "Ошибочное значение";
        // The step (5 litres) would take the volume to what the sensor takes for an empty row.
        QTest::newRow("next volume 60000")
            << true << true << "59995"
            << "Ошибочное значение: строка 3: объём 60000 больше 59999 л: такую строку датчик считает пустой";
    }
    void addRowRefusals() {
        QFETCH(bool, connected);
        QFETCH(bool, stable);
        QFETCH(QString, lastVolume);
        QFETCH(QString, message);
        enterPage();
        changeSensor([&](SensorState &s) { s.stable = stable; });
        pollTick();
        // The flag is cleared only after the tick, so the page has a steady reading and the
        // missing connection alone can cause the refusal.
        m_rig.dut.Connected = connected;
        const TareTable before = textTable({"0", "30", lastVolume, "40"});
        m_page->SetTable(before);
        click("MBtnTarirAdd");
        QVERIFY(m_rig.statusIs(StatError, message));
        QCOMPARE(m_page->Table(), before);
        // Only the volume errors point at a cell. A lost sensor or an unsteady level is no fault
        // of the table, so nothing is marked for them.
        const bool marked = message.startsWith(QStringLiteral("Ошибочное значение"));
        QCOMPARE(m_page->ErrCell(), (marked ? CellMark{2, 1} : CellMark{}));
    }

    void addRowToAFullTable() {
        enterPage();
        // With every row in use the button must report the limit and leave the count, unlike the
        // menu's insert, which stays silent.
        m_page->SetTable(TareTable::fromRows(QList<TareRow>(kTareMaxRows, TareRow{"1", "2"})));
        click("MBtnTarirAdd");
        QVERIFY(m_rig.statusIs(StatError, QStringLiteral("Достигнуто максимальное кол-во записей!")));
        QCOMPARE(m_page->Table().rowCount(), kTareMaxRows);
    }

    // --- draining ---

    // 200 litres drained 10 at a time: 21 rows rising to the full volume, which the sensor takes as
    // it takes a filling's table.
    void drainTheFullTank() {
        enterPage();
        chooseDraining(200, 10);
        QList<QPair<int, int>> expected;
        // From 200 down to 0 in steps of 10 takes both ends, hence 21 rows.
        for (int i = 0; i <= 20; ++i) {
            const uint32_t freq = 80000 + 900 * uint32_t(i); // the level falls, the frequency rises
            changeSensor([&](SensorState &s) { s.rawFreq = freq; });
            pollTick();
            click("MBtnTarirAdd");
            QVERIFY(m_rig.statusIs(StatSuccess, QStringLiteral("Строка добавлена")));
            // While draining, each new row goes on top. The volumes 200, 190, 180 arrive in
            // falling order, yet the finished table rises from 0 to 200, as the sensor's order
            // check needs.
            expected.prepend({200 - 10 * i, ComputeLevel(3, 100000, 80000, 2000, freq).n});
        }
        QCOMPARE(m_page->Table(), tableOfNumbers(expected));
        QCOMPARE(expected.front().first, 0);
        QCOMPARE(grid()->model()->index(20, 0).data().toString(), QStringLiteral("21"));

        click("MBtnTarTblWrite");
        QVERIFY(m_rig.statusIs(StatSuccess, QStringLiteral("Запись тарировочной таблицы - OK!")));
        QCOMPARE(committedTable(), expected);

        // Back to filling: rows are appended again, after the full volume.
        child<QAction>("TarirFill")->trigger();
        QVERIFY(!m_page->Draining());
        QVERIFY(m_rig.statusIs(StatInfo, QStringLiteral("Тарирование наполнением")));
        // The step is still 10 and the last row holds 200, so the row appended after switching
        // back is number 22 with 210 litres.
        click("MBtnTarirAdd");
        QCOMPARE(m_page->Table().text(22, 1), QStringLiteral("210"));
    }

    void drainingRefusals_data() {
        QTest::addColumn<bool>("stable");
        QTest::addColumn<QString>("top"); // the first row's volume, the full volume in the last row
        QTest::addColumn<QString>("message");
        QTest::addColumn<CellMark>("mark");
        QTest::newRow("unstable") << false << "190"
                                  << "Уровень не стабилен: " << CellMark{};
        QTest::newRow("no volume at the top") << true << ""
                                              << "Ошибочное значение" << CellMark{1, 1};
        // The next volume would be the top row's 5 less the step of 10. The row named is the first
        // one because a drain continues from the top.
        QTest::newRow("below 0") << true << "5"
                                 << "Ошибочное значение: строка 1: после слива объём стал бы -5 л, меньше 0"
                                 << CellMark{1, 1};
    }
    void drainingRefusals() {
        QFETCH(bool, stable);
        QFETCH(QString, top);
        QFETCH(QString, message);
        QFETCH(CellMark, mark);
        enterPage();
        changeSensor([&](SensorState &s) { s.stable = stable; });
        pollTick();
        chooseDraining(200, 10);
        // The last row holds the full volume given in the dialog, so the page takes this table for
        // the drain under way. That is why no question about clearing it may appear.
        const TareTable before = textTable({top, "3900", "200", "4095"});
        m_page->SetTable(before);
        click("MBtnTarirAdd");
        QVERIFY(m_rig.statusIs(StatError, message));
        QCOMPARE(m_page->Table(), before);
        QCOMPARE(m_page->ErrCell(), mark);
        QVERIFY(m_rig.dlg.calls.isEmpty());
        QVERIFY(m_rig.window->PollEnabled());
    }

    // A drain starts over the table on screen only when the user agrees to lose its rows.
    void drainStartAsksBeforeReplacingRows_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("cancel") << int(DlgCancelled);
        QTest::newRow("clear") << int(DlgApplied);
    }
    void drainStartAsksBeforeReplacingRows() {
        QFETCH(int, answer);
        enterPage();
        pollTick();
        chooseDraining(300, 10);
        // The last row holds 5 and not the full 300, so these rows belong to no drain from 300
        // litres and would be lost. This makes the page ask before the first row.
        const TareTable filled = tableOf({"0:30", "5:400"});
        m_page->SetTable(filled);
        m_rig.dlg.answer = answer;
        click("MBtnTarirAdd");
        QCOMPARE(m_rig.dlg.calls.size(), 1);
        QCOMPARE(m_rig.dlg.calls.front().text,
                 QStringLiteral("Содержимое таблицы на экране будет очищено. Продолжить?"));
        if (answer == DlgApplied) {
            // After consent the old rows are gone and the first row of the drain carries the full
            // volume, without the step taken off yet.
            QCOMPARE(m_page->Table().rowCount(), 1);
            QCOMPARE(m_page->Table().text(1, 1), QStringLiteral("300"));
            QVERIFY(m_rig.statusIs(StatSuccess, QStringLiteral("Строка добавлена")));
        } else {
            QCOMPARE(m_page->Table(), filled);
        }
        // The question interrupts polling, and it has to go on again whichever way the user
        // answers.
        QVERIFY(m_rig.window->PollEnabled());
    }

    // The grid's menu keeps its two row commands first; taring by draining and the calculated table
    // follow, the way rows are added checked.
    // In either language, and back again.
    void gridMenu_data() {
        QTest::addColumn<int>("switches");
        QTest::addColumn<QStringList>("texts");
        const QStringList russian{
            "Вставить строку", "Удалить строку", "", "Наполнение", "Слив…", "", "Таблица по геометрии бака…"};
        QTest::newRow("ru") << 0 << russian;
        QTest::newRow("en") << 1 << QStringList{"Insert row",
                                                "Delete row",
                                                "",
                                                "Filling",
                                                "Draining…",
                                                "",
                                                "Table from the tank's geometry…"};
        QTest::newRow("en, then ru") << 2 << russian;
    }
    void gridMenu() {
        QFETCH(int, switches);
        QFETCH(QStringList, texts);
        for (int i = 0; i < switches; ++i)
            QTest::mouseClick(child<QLabel>("LbChangeLang"), Qt::LeftButton);
        QStringList shown;
        for (const QAction *action : child<QMenu>("PopMenuTarTbl")->actions())
            shown << action->text();
        // An odd number of clicks leaves the other language on. It is switched back before the
        // comparison, because a failed QCOMPARE leaves the function at once and later tests
        // compare Russian texts.
        if (switches % 2)
            QTest::mouseClick(child<QLabel>("LbChangeLang"), Qt::LeftButton);
        QCOMPARE(shown, texts);
        QVERIFY(child<QAction>("TarirFill")->isCheckable());
        QVERIFY(child<QAction>("TarirDrain")->isCheckable());
    }

    // The drain starts only with a full volume given; a cancel keeps the way rows were added, and
    // a drain under way keeps its volume.
    void drainStartDialog_data() {
        QTest::addColumn<bool>("drainingBefore");
        QTest::addColumn<std::optional<int>>("answer");
        QTest::addColumn<bool>("drainingAfter");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("firstVolume"); // of the first row added afterwards
        // The last two columns show what the answer did: the status names the way of taring now in
        // force, and the volume of the next added row proves it.
        QTest::newRow("started") << false << std::optional<int>(250) << true << "Тарирование сливом от 250 л"
                                 << "250";
        QTest::newRow("cancelled") << false << std::optional<int>() << false << "Тарирование"
                                   << "5";
        QTest::newRow("restarted") << true << std::optional<int>(120) << true << "Тарирование сливом от 120 л"
                                   << "120";
        // The cancel has to keep both the draining and its full volume of 80, not fall back to
        // filling.
        QTest::newRow("cancelled while draining")
            << true << std::optional<int>() << true << "Тарирование сливом от 80 л"
            << "80";
        // The full volume becomes a row: it stops below what the sensor takes for an empty row.
        QTest::newRow("a full volume past the limit")
            << false << std::optional<int>(65000) << true << "Тарирование сливом от 59999 л"
            << "59999";
    }
    void drainStartDialog() {
        QFETCH(bool, drainingBefore);
        QFETCH(std::optional<int>, answer);
        QFETCH(bool, drainingAfter);
        QFETCH(QString, status);
        QFETCH(QString, firstVolume);
        enterPage();
        pollTick();
        if (drainingBefore)
            chooseDraining(80, 5);
        answerDrainStart(answer);
        QCOMPARE(m_page->Draining(), drainingAfter);
        QCOMPARE(child<QAction>("TarirDrain")->isChecked(), drainingAfter);
        QCOMPARE(child<QAction>("TarirFill")->isChecked(), !drainingAfter);
        QVERIFY(m_rig.statusIs(StatInfo, status));
        click("MBtnTarirAdd");
        QVERIFY(m_rig.statusIs(StatSuccess, QStringLiteral("Строка добавлена")));
        // In a drain the new row is the first one. In a filling it follows the starting row, so it
        // is the second, with 0 + 5 litres.
        QCOMPARE(m_page->Table().text(drainingAfter ? 1 : 2, TareColVolume), firstVolume);
    }

    // A running table read or write owns the grid: the calculated table is neither offered nor
    // opened meanwhile, and the transfer ends with the table it was moving.
    void geometryWaitsForATransfer_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("read") << "MBtnGetTarTbl";
        QTest::newRow("write") << "MBtnTarTblWrite";
    }
    void geometryWaitsForATransfer() {
        QFETCH(QString, button);
        const QList<QPair<int, int>> rows{{0, 30}, {50, 800}, {100, 1500}, {150, 2300}, {200, 4095}};
        // The sensor and the grid get the same rows, so after a read and after a write alike both
        // must still hold them, and one set of comparisons serves both directions.
        setSensorTable(rows);
        m_page->SetTable(tableOfNumbers(rows));
        auto *menu = child<QMenu>("PopMenuTarTbl");
        auto *geometry = child<QAction>("TarirGeometry");
        auto *dialog = m_page->findChild<TFTankGeometry *>();
        QVERIFY(dialog);
        // The starting values are the failing ones for busy and offered, so the test cannot pass
        // if the callback never ran during the transfer.
        bool busy = false, offered = true, opened = false;
        // Runs inside the transfer, while it waits for the sensor's reply.
        QTimer::singleShot(0, this, [&] {
            busy = m_rig.window->TransferBusy();
            // popup() returns at once, unlike exec(), so the menu's state can be read and the menu
            // hidden again without stopping the transfer for long.
            menu->popup(grid()->mapToGlobal(QPoint(20, 40)));
            offered = geometry->isEnabled();
            menu->hide();
            // Should the dialog open after all, it is closed so that the test fails instead of hanging.
            QTimer::singleShot(200, dialog, [&] {
                opened = dialog->isVisible();
                dialog->reject();
            });
            // The handler is called directly because a disabled action would not trigger. It has
            // to refuse by itself while a transfer runs, whatever the menu shows.
            m_page->TarirGeometryClick(geometry);
        });
        click(button.toLatin1().constData());
        QVERIFY(busy);
        QVERIFY(!offered);
        QTRY_VERIFY(!dialog->isVisible());
        QVERIFY(!opened);
        QVERIFY(!m_rig.window->TransferBusy());
        QCOMPARE(m_page->Table(), tableOfNumbers(rows));
        QCOMPARE(committedTable(), rows);
        // Once the transfer has ended the menu offers it again.
        menu->popup(grid()->mapToGlobal(QPoint(20, 40)));
        QVERIFY(geometry->isEnabled());
        menu->hide();
    }

    // --- a table from the tank's geometry ---

    void tableFromTheTankGeometry() {
        enterPage();
        auto *dialog = m_page->findChild<TFTankGeometry *>();
        QVERIFY(dialog);
        bool leftOpen = false;
        whenShown(
            dialog,
            [dialog] {
                dialog->findChild<QComboBox *>("ComboTankShape")->setCurrentIndex(2);
                // The numbers describe a round tank lying on its side: 600 mm across and 1000 mm
                // long make pi * 0.3 * 0.3 * 1 = 0.2827 cubic metres, the 282.7 litres of the
                // status text.
                dialog->findChild<QDoubleSpinBox *>("EdTankDiameter")->setValue(600);
                dialog->findChild<QDoubleSpinBox *>("EdTankLength")->setValue(1000);
                dialog->findChild<QDoubleSpinBox *>("EdProbeLength")->setValue(600);
                dialog->findChild<QDoubleSpinBox *>("EdProbeOffset")->setValue(0);
                dialog->findChild<QSpinBox *>("EdTableRows")->setValue(5);
                QTest::mouseClick(dialog->findChild<QWidget *>("MBtnGeometryFill"), Qt::LeftButton);
            },
            &leftOpen);
        child<QAction>("TarirGeometry")->trigger();
        QVERIFY(!leftOpen);
        // The start-up table holds nothing worth asking about.
        QVERIFY(m_rig.dlg.calls.isEmpty());
        // Five rows cut the probe into quarters. The values are evenly spaced, 30 + 1016.25 for
        // each quarter, rounded. The volumes are not: the lowest quarter of a lying cylinder holds
        // 19.6 % of it, 55 litres, and half the height holds 141.
        const QList<QPair<int, int>> rows{{0, 30}, {55, 1046}, {141, 2063}, {227, 3079}, {283, 4095}};
        QCOMPARE(m_page->Table(), tableOfNumbers(rows));
        QVERIFY(m_rig.statusIs(StatSuccess,
                               QStringLiteral("Таблица рассчитана, строк: 5; объём полного бака: 282,7 л")));
        click("MBtnTarTblWrite");
        QCOMPARE(committedTable(), rows);
    }

    void refusedGeometryKeepsTheDialogOpen() {
        enterPage();
        auto *dialog = m_page->findChild<TFTankGeometry *>();
        QVERIFY(dialog);
        const TareTable before = m_page->Table();
        bool leftOpen = false;
        QString shown;
        bool marked = false;
        whenShown(
            dialog,
            [&, dialog] {
                dialog->findChild<QComboBox *>("ComboTankShape")->setCurrentIndex(0);
                dialog->findChild<QDoubleSpinBox *>("EdTankHeight")->setValue(400);
                // The probe would begin exactly at the top of a tank 400 mm high, which leaves
                // nothing to measure. The equal case is already refused.
                dialog->findChild<QDoubleSpinBox *>("EdProbeOffset")->setValue(400);
                QTest::mouseClick(dialog->findChild<QWidget *>("MBtnGeometryFill"), Qt::LeftButton);
                // The text and the mark are taken while the dialog is still open, and compared
                // only after it has closed.
                shown = dialog->findChild<QLabel *>("LbGeometryResult")->text();
                marked = isMarkedRefused(dialog->findChild<QDoubleSpinBox *>("EdProbeOffset"));
                QVERIFY(dialog->isVisible());
                // The refusal leaves the dialog running, so it has to be cancelled here, otherwise
                // trigger() would not return.
                QTest::mouseClick(dialog->findChild<QWidget *>("MBtnGeometryCancel"), Qt::LeftButton);
            },
            &leftOpen);
        child<QAction>("TarirGeometry")->trigger();
        QVERIFY(!leftOpen);
        QCOMPARE(shown,
                 QStringLiteral(
                     "зонд начинается на 400 мм от дна, а высота бака 400 мм: он должен начинаться в баке"));
        QVERIFY(marked);
        QCOMPARE(m_page->Table(), before);
    }

    // A number the sensor cannot store, or a volume it would take for an empty row, is marked as it is
    // entered, and kept as typed to be corrected.
    void typedNumberOverTheLimitIsMarked_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("message"); // empty: accepted without a word
        // The two columns have different limits: volumes from 60000 on mean an empty row to the
        // sensor, so 59999 is the largest, while a value may use all of 16 bits up to 65535. The
        // rows test both sides of each limit.
        QTest::newRow("volume 70000")
            << 1 << "70000"
            << "Ошибочное значение: строка 2: объём 70000 больше 59999 л: такую строку датчик считает пустой";
        QTest::newRow("volume 60000")
            << 1 << "60000"
            << "Ошибочное значение: строка 2: объём 60000 больше 59999 л: такую строку датчик считает пустой";
        QTest::newRow("volume 65535")
            << 1 << "65535"
            << "Ошибочное значение: строка 2: объём 65535 больше 59999 л: такую строку датчик считает пустой";
        QTest::newRow("value 65536") << 2 << "65536"
                                     << "Ошибочное значение: строка 2: значение датчика 65536 больше 65535";
        QTest::newRow("volume 59999") << 1 << "59999"
                                      << "";
        QTest::newRow("value 65535") << 2 << "65535"
                                     << "";
    }
    void typedNumberOverTheLimitIsMarked() {
        QFETCH(int, column);
        QFETCH(QString, keys);
        QFETCH(QString, message);
        m_rig.window->ShowPage(PageTarir);
        m_page->SetTable(tableOf({"0:30", "5:40"}));
        // Kept to show that an accepted number leaves the status line exactly as it was.
        const QString statusBefore = m_rig.statusText();
        grid()->setCurrentIndex(grid()->model()->index(1, column));
        QTest::keyClick(grid(), keys.front().toLatin1());
        auto *editor = grid()->findChild<QLineEdit *>();
        QVERIFY(editor);
        for (const QChar key : keys.mid(1))
            QTest::keyClick(editor, key.toLatin1());
        QTest::keyClick(editor, Qt::Key_Return);
        // The number stays in the table as typed even when it is refused, so the user can correct
        // it instead of typing it all again.
        QTRY_COMPARE(m_page->Table().text(2, column), keys);
        if (message.isEmpty()) {
            QCOMPARE(m_page->ErrCell(), CellMark{});
            QCOMPARE(m_rig.statusText(), statusBefore);
            return;
        }
        QCOMPARE(m_page->ErrCell(), (CellMark{2, column}));
        QVERIFY(m_rig.statusIs(StatError, message));
        // The write refuses it with the row and the number, and sends nothing.
        const uint64_t frames = m_rig.bus->framesSeen();
        // The mark does not block the button. The write checks the table again, names the same row
        // and sends no frame.
        click("MBtnTarTblWrite");
        QVERIFY(m_rig.statusText().startsWith(
            QStringLiteral("Тарировочная таблица содержит ошибки: строка 2: ")));
        QCOMPARE(m_rig.bus->framesSeen(), frames);
        QCOMPARE(m_page->ErrCell(), (CellMark{2, column}));
    }

    // Typing on in the next cell clears the mark of a refusal, but a number over its column's limit
    // stays painted as refused until it is corrected, however the edit ended.
    void typedNumberOverTheLimitStaysMarked_data() {
        QTest::addColumn<int>("ending"); // Qt::Key that ends the edit, 0: a click on another cell
        QTest::newRow("tab") << int(Qt::Key_Tab);
        QTest::newRow("down") << int(Qt::Key_Down);
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("click") << 0;
    }
    void typedNumberOverTheLimitStaysMarked() {
        QFETCH(int, ending);
        m_rig.window->ShowPage(PageTarir);
        m_page->SetTable(tableOf({"0:30", "5:40", "6:50"}));
        grid()->setCurrentIndex(grid()->model()->index(1, 1));
        QTest::keyClick(grid(), '6');
        auto *editor = grid()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("0000"));
        // Row 3, value column: a cell other than the one being edited. Clicking it ends the edit
        // in the fourth case, and the others may go there afterwards.
        const QModelIndex next = grid()->model()->index(2, 2);
        if (ending == 0) {
            QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(next).center());
        } else {
            QTest::keyClick(editor, Qt::Key(ending));
        }
        QTRY_COMPARE(m_page->Table().text(2, 1), QStringLiteral("60000"));
        QCOMPARE(m_page->ErrCell(), (CellMark{2, 1}));
        // A digit typed on, into the cell the edit moved to (or an editor it opened there): the key
        // filter clears the mark.
        if (QApplication::focusWidget() == grid() && grid()->currentIndex().row() == 1)
            grid()->setCurrentIndex(next);
        // Ending an edit can open an editor in the next cell, so the key goes to whatever holds
        // the focus, the grid or that editor.
        QWidget *typedInto = QApplication::focusWidget();
        QVERIFY(typedInto);
        QTest::keyClick(typedInto, '7');
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(m_page->ErrCell(), CellMark{});
        // The refusal mark is gone but the number is still there. The colour tested next therefore
        // comes from the number being over the limit, not from the mark.
        QCOMPARE(m_page->Table().text(2, 1), QStringLiteral("60000"));
        const QRect cell = grid()->visualRect(grid()->model()->index(1, 1));
        const QImage shown = grid()->viewport()->grab().toImage();
        const qreal ratio = shown.devicePixelRatio();
        // The pixel lies 3 pixels inside the corner, clear of the grid line and the text. The
        // grabbed image is in device pixels, so the point is scaled by the screen's ratio.
        QCOMPARE(QColor(shown.pixel((cell.topLeft() + QPoint(3, 3)) * ratio)),
                 QColor::fromRgb(kTareMarkedCellRgb));
        QVERIFY(
            grid()->model()->index(1, 1).data(Qt::ToolTipRole).toString().contains(QStringLiteral("59999")));
        // Corrected, it is painted as any other cell.
        m_page->SetTable(tableOf({"0:30", "59999:40", "60000:50"}));
        const QImage corrected = grid()->viewport()->grab().toImage();
        QVERIFY(QColor(corrected.pixel((cell.topLeft() + QPoint(3, 3)) * ratio)) !=
                QColor::fromRgb(kTareMarkedCellRgb));
    }

    void typingClearsTheMark() {
        enterPage();
        m_page->SetTable(textTable({"0", "30", "", ""}));
        // The last volume is empty, so there is nothing to add the step to. This is simply a handy
        // way to get a mark on row 2.
        click("MBtnTarirAdd");
        QCOMPARE(m_page->ErrCell(), (CellMark{2, 1}));
        grid()->setCurrentIndex(grid()->model()->index(1, 1));
        QTest::keyClick(grid(), '9');
        // Checked before the edit is finished: the first key already clears the mark, not the
        // commit.
        QCOMPARE(m_page->ErrCell(), CellMark{});
        auto *editor = grid()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(m_page->Table().text(2, 1), QStringLiteral("9"));
        click("MBtnTarirAdd");
        // The corrected 9 is now a valid base, and with the step of 5 the new row gets 14.
        QCOMPARE(m_page->Table().text(3, 1), QStringLiteral("14"));
    }

    // --- clearing the screen ---

    void clearOnScreen_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("cleared") << int(DlgApplied);
        QTest::newRow("cancelled") << int(DlgCancelled);
    }
    void clearOnScreen() {
        QFETCH(int, answer);
        const TareTable before = tableOf({"0:30", "5:40"});
        m_page->SetTable(before);
        m_rig.dlg.answer = answer;
        click("MBtnClearTarTblPC");
        QCOMPARE(m_rig.dlg.calls.size(), 1);
        QCOMPARE(m_rig.dlg.calls.front().title, QStringLiteral("Очистка таблицы"));
        QCOMPARE(m_rig.dlg.calls.front().text,
                 QStringLiteral("Содержимое таблицы на экране будет очищено. Продолжить?"));
        QCOMPARE(m_rig.dlg.calls.front().applyCaption, QStringLiteral("Очистить"));
        QCOMPARE(m_rig.dlg.calls.front().cancelCaption, QStringLiteral("Отменить"));
        // Consent leaves the cleared table and refusal the old one. Polling has to be running
        // again after either.
        QCOMPARE(m_page->Table(), answer == DlgApplied ? TareTable::cleared() : before);
        QVERIFY(m_rig.window->PollEnabled());
    }

    // --- transfers ---

    void writeThenReadBack() {
        const TareTable table = tableOf({"0:30", "50:800", "100:1500", "150:2300", "200:4095"});
        m_page->SetTable(table);
        const uint64_t frames = m_rig.bus->framesSeen();
        click("MBtnTarTblWrite");
        QVERIFY(m_rig.statusIs(StatSuccess, QStringLiteral("Запись тарировочной таблицы - OK!")));
        QCOMPARE(committedTable(),
                 (QList<QPair<int, int>>{{0, 30}, {50, 800}, {100, 1500}, {150, 2300}, {200, 4095}}));
        // Two blocks, the password, the commit and its change stamp.
        QCOMPARE(m_rig.bus->framesSeen() - frames, 5u);
        QVERIFY(!m_rig.window->TransferBusy());
        QVERIFY(m_rig.window->PollEnabled());
        QVERIFY(child<QProgressBar>("BGRAFlashProgressBar1")->isHidden());

        // The screen is emptied first, so the rows compared below can only have come from the
        // sensor.
        m_page->SetTable(TareTable::cleared());
        click("MBtnGetTarTbl");
        QVERIFY(m_rig.statusIs(StatSuccess, QStringLiteral("Загрузка тарировочной таблицы - OK!")));
        QCOMPARE(m_page->Table(), table);
    }

    void readTenRowsInThreeBlocks() {
        QList<QPair<int, int>> rows;
        for (int i = 0; i < 10; ++i)
            rows.append({10 * i, 100 + 300 * i});
        setSensorTable(rows);
        // The grid holds twice as many rows as the sensor, all with other content. The read must
        // replace them and shorten the table to ten, not write over the first ten.
        m_page->SetTable(TareTable::fromRows(QList<TareRow>(20, TareRow{"7", "7"})));
        const uint64_t frames = m_rig.bus->framesSeen();
        click("MBtnGetTarTbl");
        QCOMPARE(m_rig.bus->framesSeen() - frames, 4u); // the row count, then three blocks
        QCOMPARE(m_page->Table(), tableOfNumbers(rows));
        QCOMPARE(grid()->model()->index(9, 0).data().toString(), QStringLiteral("10"));
        QVERIFY(!m_rig.window->TransferBusy());
    }

    // A row count past 128 can only come from a damaged reply: the rows read stay on screen, and
    // the read is not reported as done.
    void readOfAnImpossibleRowCount() {
        QList<QPair<int, int>> rows;
        for (int i = 0; i < kTareMaxRows; ++i)
            rows.append({10 * i, 100 + i});
        setSensorTable(rows);
        // Only the count is damaged. The 128 rows themselves are good, so they are what has to be
        // on the screen beside the error.
        changeSensor([](SensorState &s) { s.tableRows = 200; });
        m_page->SetTable(tableOf({"0:30"}));
        click("MBtnGetTarTbl");
        QVERIFY(m_rig.statusIs(StatError, QStringLiteral("Ошибка в полученных данных")));
        QCOMPARE(m_page->Table(), tableOfNumbers(rows));
        QVERIFY(!m_rig.window->TransferBusy());
        QVERIFY(m_rig.window->PollEnabled());
    }

    // A sensor that reports rows it returns as empty gave a damaged reply: the rows read stay on
    // screen, and the read is not reported as done; written back, the table would lose those rows.
    void readOfRowsTheSensorReturnsEmpty_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("firstEmpty");
        QTest::addColumn<int>("emptyVolume");
        // Rows 121 to 128 carry the volume 65535 and those before them 10 * i. The message has to
        // name the first empty one, 121.
        QTest::newRow("128 rows, the last eight empty") << 128 << 120 << 65535;
        // 60000 is the smallest volume the sensor takes for an empty row, and here it stands
        // within the counted rows and not at their end.
        QTest::newRow("row 3 of 5 empty") << 5 << 2 << 60000;
    }
    void readOfRowsTheSensorReturnsEmpty() {
        QFETCH(int, rows);
        QFETCH(int, firstEmpty);
        QFETCH(int, emptyVolume);
        QList<QPair<int, int>> table;
        // In the table of 128 rows every row from firstEmpty on is empty. In the short one only
        // that row is, so good rows follow the gap.
        for (int i = 0; i < rows; ++i)
            table.append(
                {i >= firstEmpty && (rows == 128 || i == firstEmpty) ? emptyVolume : 10 * i, 100 + i});
        setSensorTable(table);
        m_page->SetTable(tableOf({"0:30"}));
        click("MBtnGetTarTbl");
        QVERIFY(m_rig.statusIs(
            StatError, QStringLiteral("Ошибка в полученных данных: датчик сообщает о таблице из %1 строк, но "
                                      "строка %2 пришла пустой (объём %3 — метка пустой строки)")
                           .arg(rows)
                           .arg(firstEmpty + 1)
                           .arg(emptyVolume)));
        QCOMPARE(m_page->Table().text(1, TareColVolume), QStringLiteral("0"));
        QVERIFY(!m_rig.window->TransferBusy());
        QVERIFY(m_rig.window->PollEnabled());
    }

    // The tare page and the callers that need the rows (orsa-cli, profiles, the passport) read one
    // table the same way: rows past the sensor's count in the last block are kept when their volume
    // is below 60000, each at its place, a gap between them left empty.
    void readRowsAsThePageShowsThem_data() {
        QTest::addColumn<int>("tableRows");
        QTest::addColumn<QList<int>>("volumes"); // rows 0.. of the sensor's memory, -1 empty
        QTest::addColumn<QStringList>("shown");  // the grid's volumes after the read, "" a gap
        QTest::newRow("five rows, the rest of the block empty")
            << 5 << QList<int>{0, 10, 20, 30, 40, -1, -1, -1} << QStringList{"0", "10", "20", "30", "40"};
        QTest::newRow("five rows and two more in the block")
            << 5 << QList<int>{0, 10, 20, 30, 40, 50, 60, -1}
            << QStringList{"0", "10", "20", "30", "40", "50", "60"};
        // Five rows take two blocks of four, so the read also brings rows 6 to 8. Row 7 is kept at
        // its own place and row 6 stays an empty line, rather than row 7 moving up.
        QTest::newRow("five rows, a gap, then one more")
            << 5 << QList<int>{0, 10, 20, 30, 40, -1, 60, -1}
            << QStringList{"0", "10", "20", "30", "40", "", "60"};
        QTest::newRow("nine rows, two gaps, the block's last row")
            << 9 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, -1, -1, 11}
            << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "", "", "11"};
        // Four rows fill exactly one block. The next block is not requested, so its 40 and 50
        // never reach the grid.
        QTest::newRow("four rows, the next block not read")
            << 4 << QList<int>{0, 10, 20, 30, 40, 50} << QStringList{"0", "10", "20", "30"};
    }
    void readRowsAsThePageShowsThem() {
        QFETCH(int, tableRows);
        QFETCH(QList<int>, volumes);
        QFETCH(QStringList, shown);
        changeSensor([&](SensorState &s) {
            s.table.fill({});
            for (qsizetype i = 0; i < volumes.size(); ++i)
                if (volumes[i] >= 0)
                    s.table[std::size_t(i)] = {uint16_t(volumes[i]), uint16_t(100 + i)};
            s.tableRows = uint8_t(tableRows);
        });
        m_page->SetTable(tableOf({"0:30"}));
        click("MBtnGetTarTbl");
        QVERIFY(m_rig.statusIs(StatSuccess, QStringLiteral("Загрузка тарировочной таблицы - OK!")));
        const TareTable page = m_page->Table();
        QStringList pageVolumes;
        for (const TareRow &row : page.rows())
            pageVolumes << row.volume;
        QCOMPARE(pageVolumes, shown);
        for (int r = 1; r <= page.rowCount(); ++r)
            QCOMPARE(page.text(r, TareColValue),
                     shown[r - 1].isEmpty() ? QString() : QString::number(99 + r));

        QList<TableRow> rows;
        // The same rows are read again through the function the other callers use. Its result must
        // have the same length and the same gaps, and turned into a grid it must equal the page's
        // table.
        QCOMPARE(ReadSensorTable(m_rig.dut, rows), SensorOutcome::Done);
        QCOMPARE(rows.size(), qsizetype(shown.size()));
        for (qsizetype i = 0; i < rows.size(); ++i)
            QCOMPARE(IsEmptyTableRow(rows[i]), shown[i].isEmpty());
        QCOMPARE(readRowsGrid(rows), page);
    }

    void readWithoutATable() {
        setSensorTable({});
        const TareTable before = tableOf({"0:30", "5:40"});
        m_page->SetTable(before);
        click("MBtnGetTarTbl");
        QCOMPARE(m_rig.dlg.calls.size(), 1);
        const DialogCall call = m_rig.dlg.calls.front();
        QCOMPARE(call.icon, 0);
        QCOMPARE(call.title, QStringLiteral("Тарировочная таблица"));
        QCOMPARE(call.text, QStringLiteral("Тарировочная таблица в датчик не загружена."));
        QCOMPARE(call.flags, 4);
        QCOMPARE(call.applyCaption, QStringLiteral("ОК"));
        // An empty sensor is an answer and not an error: the user is told so and the rows on the
        // screen stay.
        QCOMPARE(m_page->Table(), before);
        QVERIFY(!m_rig.window->TransferBusy());
    }

    void invalidTableIsRefused_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("empty value in row 1") << QStringList{"0", ""} << 1 << 2;
        QTest::newRow("no number") << QStringList{"0", "30", "1x", "40"} << 2 << 1;
        QTest::newRow("equal volumes") << QStringList{"0", "30", "5", "40", "5", "50"} << 3 << 1;
        QTest::newRow("equal values") << QStringList{"0", "30", "5", "40", "10", "40"} << 3 << 2;
    }
    void invalidTableIsRefused() {
        QFETCH(QStringList, cells);
        QFETCH(int, row);
        QFETCH(int, column);
        // The sensor holds a table unlike any in the data, so the comparison at the end shows that
        // the refused write did not reach it.
        setSensorTable({{1, 2}});
        m_page->SetTable(textTable(cells));
        const uint64_t frames = m_rig.bus->framesSeen();
        click("MBtnTarTblWrite");
        QVERIFY(m_rig.statusIs(StatError, QStringLiteral("Тарировочная таблица содержит ошибки")));
        QCOMPARE(m_rig.bus->framesSeen(), frames);
        QCOMPARE(m_page->ErrCell(), (CellMark{row, column}));
        const QModelIndex cell = grid()->model()->index(row - 1, column);
        // The refused cell also becomes the current one, which brings the user to it. It must
        // still show the error colour and not the selection, which the pixel test below looks at.
        QCOMPARE(grid()->currentIndex(), cell);
        QCOMPARE(committedTable(), (QList<QPair<int, int>>{{1, 2}}));
        QVERIFY(!m_rig.window->TransferBusy());
        // The marked cell shows the error colour although it is the current cell.
        const QRect rect = grid()->visualRect(cell);
        const QImage shot = grid()->viewport()->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        QCOMPARE(shot.pixelColor(QPoint(rect.left() + 3, rect.top() + 3) * ratio), QColor(255, 198, 198));
    }

    void singleRowIsWrittenWithoutOrderCheck() {
        // One row has no neighbour to rise above. Even a value as low as 10 is therefore written.
        m_page->SetTable(tableOf({"70:10"}));
        click("MBtnTarTblWrite");
        QCOMPARE(committedTable(), (QList<QPair<int, int>>{{70, 10}}));
    }

    void portVanishesDuringTheWrite() {
        setSensorTable({{0, 30}, {10, 60}, {20, 90}});
        QList<QPair<int, int>> rows;
        // Ten rows need three blocks, so the port goes away while the table is still being sent
        // and before the commit.
        for (int i = 0; i < 10; ++i)
            rows.append({5 * i, 40 + 7 * i});
        m_page->SetTable(tableOfNumbers(rows));
        FaultSpec drop;
        drop.kind = FaultKind::Drop;
        drop.dropAfter = 1;
        m_rig.bus->setFault(drop);
        click("MBtnTarTblWrite");
        QVERIFY(m_rig.bus->isDropped());
        QCOMPARE(m_rig.statusKind(), int(StatError));
        // The blocks go to the staging area and only the commit makes them the sensor's table, so
        // the old one survives a broken write. The transfer flag and the progress bar must be
        // released all the same.
        QCOMPARE(committedTable(), (QList<QPair<int, int>>{{0, 30}, {10, 60}, {20, 90}}));
        QVERIFY(!m_rig.window->TransferBusy());
        QVERIFY(child<QProgressBar>("BGRAFlashProgressBar1")->isHidden());
    }

    void wrongPasswordKeepsTheCommittedTable() {
        setSensorTable({{0, 30}});
        // Sending the blocks is not what needs the password, changing the table is. The refused
        // password ends the write before the commit, and the single old row stays.
        changeSensor([](SensorState &s) { s.password = {'9', '9', '9', '9'}; });
        m_page->SetTable(tableOf({"0:30", "5:40"}));
        click("MBtnTarTblWrite");
        QVERIFY(m_rig.statusIs(StatError, QStringLiteral("Неверный пароль для изменения настроек")));
        QCOMPARE(committedTable(), (QList<QPair<int, int>>{{0, 30}}));
    }

    void clearInTheSensor_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("cleared") << int(DlgApplied);
        QTest::newRow("cancelled") << int(DlgCancelled);
    }
    void clearInTheSensor() {
        QFETCH(int, answer);
        setSensorTable({{0, 30}, {5, 40}});
        m_page->SetTable(tableOf({"1:2", "3:4"}));
        m_rig.dlg.answer = answer;
        const QString statusBefore = m_rig.statusText();
        const uint64_t frames = m_rig.bus->framesSeen();
        click("MBtnClearTarTblDUT");
        QCOMPARE(m_rig.dlg.calls.size(), 1);
        QCOMPARE(m_rig.dlg.calls.front().text,
                 QStringLiteral("Тарировочная таблица в датчике будет очищена. Продолжить?"));
        QCOMPARE(m_rig.dlg.calls.front().title, QStringLiteral("Очистка таблицы"));
        if (answer == DlgApplied) {
            QVERIFY(m_rig.statusIs(StatSuccess, QStringLiteral("Очистка таблицы в датчике - OK!")));
            QCOMPARE(int(sensor().tableRows), 0);
        } else {
            QCOMPARE(m_rig.statusText(), statusBefore);
            QCOMPARE(m_rig.bus->framesSeen(), frames);
            QCOMPARE(int(sensor().tableRows), 2);
        }
        // This command concerns only the sensor's memory. The rows on the screen are kept whether
        // the user agrees or not.
        QCOMPARE(m_page->Table(), tableOf({"1:2", "3:4"}));
    }

    void transfersNeedASensor_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("read") << "MBtnGetTarTbl";
        QTest::newRow("write") << "MBtnTarTblWrite";
        QTest::newRow("clear") << "MBtnClearTarTblDUT";
    }
    void transfersNeedASensor() {
        QFETCH(QString, button);
        m_rig.dut.Connected = false;
        const uint64_t frames = m_rig.bus->framesSeen();
        click(button.toLatin1().constData());
        QVERIFY(m_rig.statusIs(StatError, QStringLiteral("Нет связи с датчиком.")));
        QCOMPARE(m_rig.bus->framesSeen(), frames);
        // The connection is checked before the question, so the user of the clear button is not
        // asked about something that cannot be done.
        QVERIFY(m_rig.dlg.calls.isEmpty());
    }

    void aRunningTransferKeepsOthersOut() {
        m_rig.window->SetTransferBusy(true);
        const uint64_t frames = m_rig.bus->framesSeen();
        click("MBtnGetTarTbl");
        click("MBtnClearTarTblDUT");
        click("MBtnTarir");
        QCOMPARE(m_rig.bus->framesSeen(), frames);
        QVERIFY(m_rig.dlg.calls.isEmpty());
        // A running transfer drops these clicks altogether. A busy port is another case, in which
        // the click is remembered and carried out later, see busyPortDefers().
        QCOMPARE(m_rig.window->NextAct(), 0);
        m_rig.window->SetTransferBusy(false);
    }

    // --- deferral while the port is busy ---

    void busyPortDefers_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("action");
        QTest::newRow("add") << "MBtnTarirAdd" << int(ActTarirAdd);
        QTest::newRow("read") << "MBtnGetTarTbl" << int(ActGetTarTbl);
        QTest::newRow("write") << "MBtnTarTblWrite" << int(ActTarTblWrite);
        QTest::newRow("clear dut") << "MBtnClearTarTblDUT" << int(ActClearTarTblDUT);
        QTest::newRow("clear pc") << "MBtnClearTarTblPC" << int(ActClearTarTblPC);
        QTest::newRow("export") << "MBtnTarirExport" << int(ActTarirExport);
        QTest::newRow("import") << "MBtnTarirImport" << int(ActTarirImport);
    }
    void busyPortDefers() {
        QFETCH(QString, button);
        QFETCH(int, action);
        m_rig.setBusy(true);
        click(button.toLatin1().constData());
        // The click is stored as the next action instead of being run. Polling is stopped
        // meanwhile, so the waiting action is not held up by further ticks.
        QCOMPARE(m_rig.window->NextAct(), action);
        QVERIFY(!m_rig.window->PollEnabled());
        m_rig.setBusy(false);
        // Once the port is free the action runs from the event loop and the stored number returns
        // to 0, hence the wait and not a direct comparison.
        QTRY_COMPARE(m_rig.window->NextAct(), 0);
    }

    void clearOnScreenRunsLaterWhenThePortWasBusy() {
        m_page->SetTable(tableOf({"0:30", "5:40"}));
        m_rig.setBusy(true);
        click("MBtnClearTarTblPC");
        // Even the question must wait: nothing may be shown until the port is free, and then
        // exactly one question appears.
        QVERIFY(m_rig.dlg.calls.isEmpty());
        m_rig.setBusy(false);
        QTRY_COMPARE(m_rig.dlg.calls.size(), 1);
        QCOMPARE(m_page->Table(), TareTable::cleared());
    }

    // --- the use-table switch ---

    void useTableSwitch_data() {
        QTest::addColumn<bool>("refused");
        QTest::newRow("accepted") << false;
        QTest::newRow("refused") << true;
    }
    void useTableSwitch() {
        QFETCH(bool, refused);
        if (refused)
            m_rig.bus->withSensor(kAddress, [](SensorModel &s) { s.refuse(0xBA, 1); });
        auto *box = child<TMyChBox>("ChBoxUseTarTbl");
        box->setChecked(true); // as the user's click leaves it
        m_page->ChBoxUseTarTblCh(box);
        QCOMPARE(sensor().useTable, !refused);
        // The box has already changed when the handler runs. On a refusal it has to be put back,
        // so that it shows what the sensor really holds.
        QCOMPARE(box->checked(), !refused);
        if (!refused)
            QVERIFY(m_rig.statusIs(StatSuccess, QStringLiteral("Параметры сохранены")));
        QVERIFY(m_rig.window->PollEnabled());
    }

    void useTableSwitchNeedsASensor() {
        m_rig.dut.Connected = false;
        m_page->ChBoxUseTarTblCh(child<TMyChBox>("ChBoxUseTarTbl"));
        QVERIFY(m_rig.statusIs(StatError, QStringLiteral("Нет связи с датчиком.")));
    }

    // --- files ---

    // The chosen filter decides the format of a name without an extension and gives it its
    // extension; an extension typed goes before the filter; the message names the format written.
    void exportAndImportAgain_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("filter"); // the one left chosen; empty: the dialog does not say
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("workbook");
        const QString excel = QStringLiteral("Файлы  Excel (*.xls)");
        const QString csv = QStringLiteral("CSV (*.csv)");
        QTest::newRow("xls") << "table.xls" << excel << "table.xls" << true;
        QTest::newRow("csv") << "table.csv" << csv << "table.csv" << false;
        // A known extension in the typed name wins over the chosen filter, in this row and in the
        // next one the other way round.
        QTest::newRow("csv typed, Excel chosen") << "table.csv" << excel << "table.csv" << false;
        QTest::newRow("xls typed, CSV chosen") << "table.xls" << csv << "table.xls" << true;
        QTest::newRow("no extension, CSV chosen") << "tank3" << csv << "tank3.csv" << false;
        QTest::newRow("no extension, Excel chosen") << "tank3" << excel << "tank3.xls" << true;
        // With neither an extension nor a filter to go by, the workbook format is taken and .xls
        // is added.
        QTest::newRow("no extension, nothing said") << "tank3" << QString() << "tank3.xls" << true;
        // What follows the dot is no format the export knows, so it counts as part of the name and
        // .csv is added behind it.
        QTest::newRow("an extension of no format") << "tank.v2" << csv << "tank.v2.csv" << false;
        // A .txt name is kept as typed but gets CSV content, even though the Excel filter was
        // chosen.
        QTest::newRow("txt typed, Excel chosen") << "table.txt" << excel << "table.txt" << false;
    }
    void exportAndImportAgain() {
        QFETCH(QString, file);
        QFETCH(QString, filter);
        QFETCH(QString, written);
        QFETCH(bool, workbook);
        const TareTable table = tableOf({"0:30", "40:900", "80:1900", "120:4095"});
        m_page->SetTable(table);
        m_chosenPath = m_rig.dirPath(file);
        m_chosenFilter = filter;
        click("MBtnTarirExport");
        QVERIFY(m_rig.statusIs(StatSuccess, workbook ? QStringLiteral("Экспорт таблицы в файл Excel - OK!")
                                                     : QStringLiteral("Экспорт таблицы в файл CSV - OK!")));
        QCOMPARE(m_chooserCalls, (QStringList{QStringLiteral("Экспорт тарировочной таблицы в файл Excel"),
                                              QStringLiteral("Файлы  Excel (*.xls);;CSV (*.csv)")}));
        const QString path = m_rig.dirPath(written);
        // When an extension was added, the bare name must not exist beside the finished file.
        if (path != m_chosenPath)
            QVERIFY(!QFile::exists(m_chosenPath));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray head = saved.read(8);
        // The content decides, not the name: a workbook must begin with the signature and a CSV
        // must not.
        QCOMPARE(head == QByteArray::fromHex("D0CF11E0A1B11AE1"), workbook); // an OLE2 compound file
        saved.close();

        m_page->SetTable(TareTable::cleared());
        m_chooserCalls.clear();
        m_chosenPath = path; // the name written opens again by its extension
        click("MBtnTarirImport");
        QVERIFY(m_rig.statusIs(StatSuccess, QStringLiteral("Импорт таблицы - ОК!")));
        QCOMPARE(m_chooserCalls.value(0), QStringLiteral("Импорт тарировочной таблицы"));
        QVERIFY(m_chooserCalls.value(1).startsWith(QStringLiteral("Файлы Excel (*.xls *.xlsx)")));
        QCOMPARE(m_page->Table(), table);
        QVERIFY(m_rig.window->PollEnabled());
    }

    // The dialog asked about "tank3" only: a tank3.csv there is replaced only when the user says so.
    void exportAsksBeforeReplacingTheCompletedName_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("replace") << int(DlgApplied);
        QTest::newRow("keep") << int(DlgCancelled);
    }
    void exportAsksBeforeReplacingTheCompletedName() {
        QFETCH(int, answer);
        const QString existing = m_rig.dirPath(QStringLiteral("tank3.csv"));
        QFile old(existing);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old content is unlike the new export, so reading the file afterwards tells whether
        // it was replaced.
        old.write("1;2\r\n");
        old.close();
        m_page->SetTable(tableOf({"0:30", "40:900"}));
        m_chosenPath = m_rig.dirPath(QStringLiteral("tank3"));
        m_chosenFilter = QStringLiteral("CSV (*.csv)");
        m_rig.dlg.answer = answer;
        const QString status = m_rig.statusText();
        click("MBtnTarirExport");
        QCOMPARE(m_rig.dlg.calls.size(), 1);
        QCOMPARE(m_rig.dlg.calls[0].text, QStringLiteral("Файл «tank3.csv» уже существует. Заменить его?"));
        QCOMPARE(m_rig.dlg.calls[0].applyCaption, QStringLiteral("Заменить"));
        QFile written(existing);
        QVERIFY(written.open(QIODevice::ReadOnly));
        if (answer == DlgApplied) {
            // The CSV the program writes has no heading, a semicolon between the columns and CR LF
            // at the end of each line.
            QCOMPARE(written.readAll(), QByteArray("0;30\r\n40;900\r\n"));
            QVERIFY(m_rig.statusIs(StatSuccess, QStringLiteral("Экспорт таблицы в файл CSV - OK!")));
        } else {
            QCOMPARE(written.readAll(), QByteArray("1;2\r\n"));
            QCOMPARE(m_rig.statusText(), status);
        }
        QVERIFY(!QFile::exists(m_chosenPath));
        QVERIFY(m_rig.window->PollEnabled());
    }

    // The start-up table has only one row. The export refuses it before the file dialog, as the
    // empty list of calls shows.
    void exportNeedsTwoRows() {
        m_chosenPath = m_rig.dirPath(QStringLiteral("one.xls"));
        click("MBtnTarirExport");
        QVERIFY(m_rig.statusIs(StatError, QStringLiteral("В таблице недостаточно записей!")));
        QVERIFY(m_chooserCalls.isEmpty());
        QVERIFY(!QFile::exists(m_chosenPath));
    }

    void cancelledDialogsChangeNothing() {
        const TareTable before = tableOf({"0:30", "5:40"});
        m_page->SetTable(before);
        const QString status = m_rig.statusText();
        click("MBtnTarirExport");
        click("MBtnTarirImport");
        // Two dialogs were opened, each recording a title and a filter. No path was set, so both
        // count as cancelled and neither may touch the table or the status line.
        QCOMPARE(m_chooserCalls.size(), 4);
        QCOMPARE(m_page->Table(), before);
        QCOMPARE(m_rig.statusText(), status);
        QVERIFY(m_rig.window->PollEnabled());
    }

    // The program's own export saved as CSV by a spreadsheet comes back as it was.
    void importOfTheExportSavedBySpreadsheet() {
        m_chosenPath = m_rig.dirPath(QStringLiteral("calc.csv"));
        QFile out(m_chosenPath);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The spreadsheet's version differs from the program's own in every detail: commas, a
        // quoted heading with a comma inside, a column of row numbers in front and a blank line.
        // The import must find volume and value behind the row numbers and skip the rest.
        out.write("№,\"Объём, л\",\"Знач. ДУТ\"\n1,0,30\n2,40,412\n\n3,80,803\n");
        out.close();
        click("MBtnTarirImport");
        QVERIFY(m_rig.statusIs(StatSuccess, QStringLiteral("Импорт таблицы - ОК!")));
        QCOMPARE(m_page->Table(), tableOf({"0:30", "40:412", "80:803"}));
    }

    // A number no file may carry: the export is refused with the row and the cell is shown.
    void exportOfANumberAbove65535IsRefused_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("xls") << "big.xls";
        QTest::newRow("csv") << "big.csv";
    }
    void exportOfANumberAbove65535IsRefused() {
        QFETCH(QString, file);
        m_page->SetTable(textTable({"0", "30", "70000", "40"}));
        m_chosenPath = m_rig.dirPath(file);
        click("MBtnTarirExport");
        QVERIFY(m_rig.statusIs(StatError, file + QStringLiteral(": строка 2: объём 70000 больше 59999 л: "
                                                                "такую строку датчик считает пустой")));
        // The cell is marked as in a refused write, and the check comes before the file is made,
        // so nothing is left on the disk.
        QCOMPARE(m_page->ErrCell(), (CellMark{2, 1}));
        QVERIFY(!QFile::exists(m_chosenPath));
    }

    void exportFailureIsReported() {
        m_page->SetTable(tableOf({"0:30", "5:40"}));
        // The folder does not exist, so the error comes from the file system and its wording is
        // not fixed here. Only the file's name has to be in the message.
        m_chosenPath = m_rig.dirPath(QStringLiteral("missing-folder/t.xls"));
        click("MBtnTarirExport");
        QCOMPARE(m_rig.statusKind(), int(StatError));
        QVERIFY(m_rig.statusText().contains(QStringLiteral("t.xls")));
        QVERIFY(m_rig.window->PollEnabled());
    }

    void importFailureKeepsTheGrid_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason"); // part of the status text after the file name
        QTest::newRow("missing") << "missing.xls" << QByteArray() << "";
        QTest::newRow("not a workbook") << "junk.xls" << QByteArray("this is no workbook at all") << "";
        QTest::newRow("damaged xlsx") << "junk.xlsx" << QByteArray("PK\x03\x04 broken") << "";
        QTest::newRow("unknown type") << "table.doc" << QByteArray("1;2\r\n") << "";
        QTest::newRow("volume above 65535") << "large.csv" << QByteArray("0;30\r\n70000;60\r\n")
                                            << "large.csv: строка 2: объём 70000 больше 59999 л";
        QTest::newRow("volume 60000") << "marker.csv" << QByteArray("0;30\r\n60000;60\r\n")
                                      << "marker.csv: строка 2: объём 60000 больше 59999 л";
        QByteArray rows129;
        for (int i = 0; i < 129; ++i)
            rows129 += QByteArray::number(i) + ";1\r\n";
        // One row more than the 128 a table can hold. The file is refused as a whole and not cut
        // to the first 128 rows.
        QTest::newRow("129 rows") << "long.csv" << rows129 << "long.csv: в файле строк таблицы: 129";
        QTest::newRow("not a number") << "text.csv" << QByteArray("V;X\r\n0;30\r\n5;abc\r\n")
                                      << "text.csv: строка 3: значение датчика «abc»";
        QTest::newRow("no rows") << "heading.csv" << QByteArray("Volume;Value\r\n")
                                 << "в файле нет строк таблицы";
        // Made in place of a file's content: what is no regular file is refused at once.
        QTest::newRow("link to /dev/zero, csv")
            << "zero.csv" << kLinkToZero << "zero.csv: это не обычный файл (устройство)";
        QTest::newRow("link to /dev/zero, xls")
            << "zero.xls" << kLinkToZero << "zero.xls: это не обычный файл (устройство)";
        QTest::newRow("pipe without a writer, csv")
            << "pipe.csv" << kPipe << "pipe.csv: это не обычный файл (канал)";
        QTest::newRow("pipe without a writer, ods")
            << "pipe.ods" << kPipe << "pipe.ods: это не обычный файл (канал)";
        QTest::newRow("folder") << "folder.csv" << kFolder << "folder.csv: это папка, а не файл";
        // 1 << 20 is 1048576 bytes, the largest size accepted, so one byte more is the first size
        // to be refused.
        QTest::newRow("csv too large")
            << "large.txt" << QByteArray((1 << 20) + 1, ' ') << "large.txt: файл больше 1048576 байт";
    }
    void importFailureKeepsTheGrid() {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        m_chosenPath = m_rig.dirPath(file);
        if (content == kLinkToZero) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), m_chosenPath));
        } else if (content == kPipe) {
            QVERIFY(::mkfifo(QFile::encodeName(m_chosenPath).constData(), 0600) == 0);
        } else if (content == kFolder) {
            QVERIFY(QDir().mkpath(m_chosenPath));
        } else if (!content.isEmpty()) {
            QFile out(m_chosenPath);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        const TareTable before = tableOf({"0:30", "5:40", "10:50"});
        m_page->SetTable(before);
        click("MBtnTarirImport");
        QCOMPARE(m_rig.statusKind(), int(StatError));
        QVERIFY2(m_rig.statusText().contains(file), qPrintable(m_rig.statusText()));
        // Rows without a fixed reason pass here with any text, since every string contains the
        // empty one. For them the error kind and the file name are what counts.
        QVERIFY2(m_rig.statusText().contains(reason), qPrintable(m_rig.statusText()));
        QCOMPARE(m_page->Table(), before);
        QVERIFY(m_rig.window->PollEnabled());
    }

    // --- printing ---

    void printShowsThePreviewOfTheGrid() {
        const TareTable table = tableOf({"0:30", "5:40"});
        m_page->SetTable(table);
        TareTable shown;
        int previews = 0;
        // Replaces the preview window, so the test sees which table was handed over and how often
        // without a dialog to close.
        m_page->SetPreviewShower([&](const TareTable &t, QWidget *) {
            shown = t;
            ++previews;
        });
        m_rig.setBusy(true); // printing talks to no sensor and waits for nothing
        click("MBtnTarirTblPrint");
        m_rig.setBusy(false);
        QCOMPARE(previews, 1);
        QCOMPARE(shown, table);
        // The print ran at once although the port was busy, so no action may have been put aside
        // for later.
        QCOMPARE(m_rig.window->NextAct(), 0);
    }
};

// Supplies main() and runs the private slots in the order they are declared. The moc output
// follows because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestTarirPage)
#include "tst_tarir_page.moc"
