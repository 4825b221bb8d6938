// The General page end to end against a simulated sensor: what a selection fills in, the live values
// and the gauge, the password check, the settings and address writes, a sensor in its bootloader,
// the pure display rules, and a click that meets a busy port.

#include "PageRig.h"
#include "codec/SensorDefaults.h"
#include "dialogs/UDevSel.h"
#include "mainwindow/logic/DeferredActions.h"
#include "mainwindow/pages/GeneralPage.h"
#include "mainwindow/pages/GeneralView.h"
#include "mainwindow/pages/LevelGauge.h"
#include "mainwindow/pages/LevelTrendChart.h"
#include "ui/ErrorMark.h"
#include "ui/MyBCP.h"
#include "ui/MyChBox.h"

#include <QAbstractAxis>
#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>

using namespace orsa;
using orsa::testing::PageRig;

// Lets the writePlan table hold a SettingsEdit as a column value, which travels through QVariant.
// The macro has to stand at global scope and ahead of the addColumn and QFETCH calls that use the
// type.
Q_DECLARE_METATYPE(orsa::SettingsEdit)

namespace {

// The expected texts below spell this address and the speed out as literals ("Текущий адрес: 3",
// "19200"), so a change here has to be made there too.
constexpr uint8_t kAddress = 3;
constexpr uint32_t kSpeed = 19200;
// The simulated sensor's calibration frequencies.
constexpr uint32_t kFreqEmpty = 100000;
// The full tank has the lower frequency: a raw 80000 is expected to read as N 4095 and 100%, a raw
// 100000 as N 30 and 0%.
constexpr uint32_t kFreqFull = 80000;

// The palette answers for the state the label is in, so a disabled label gives its disabled
// colour. The tests for greyed values rely on this.
QColor textColour(const QLabel *label) {
    return label->palette().color(QPalette::WindowText);
}

// Returns count bytes, from offset 10, of the record written last. The log is a ring and
// changeCount is the number of changes so far: after one change the slot is 0, after kLogCapacity
// changes it is the last one, then slot 0 is used again. Adding the capacity before taking 1 keeps
// the index from going below zero. The sensor must have logged a change already, or the slot read
// holds no change. The bytes are copied, so the result outlives the state.
QByteArray newestChange(const sim::SensorState &state, int count) {
    const auto &record = state.log[(state.changeCount + sim::kLogCapacity - 1) % sim::kLogCapacity];
    return QByteArray(reinterpret_cast<const char *>(record.data() + 10), count);
}

} // namespace

// Each private slot is a test, and a slot with a _data partner runs once per row of its table. The
// tests share the one rig: a test starts it with a simulated sensor, mostly selects that sensor
// through the page's own button, acts on named widgets, and then compares three sides: what the
// page shows, what the program holds in f.dut, and what the simulated sensor holds. Polling ticks
// are run by calling TimerExchTimer, so the tests need not wait for a timer.
class TestGeneralPage : public QObject {
    Q_OBJECT

    PageRig f;

    // Looked up by object name on each call, so no pointer to a page is kept from one test to the
    // next.
    TGeneralPage *page() const { return f.child<TGeneralPage>("General"); }
    // Sends a real mouse press and release instead of calling the handler, so the button's own
    // event handling is part of the test. The handler has run by the time this returns, which lets
    // the tests check results on the next line.
    void click(const char *button) { QTest::mouseClick(f.child<QWidget>(button), Qt::LeftButton); }
    QString text(const char *label) const { return f.child<QLabel>(label)->text(); }

    // The search dialog's part of a selection, then the page's.
    void select(uint8_t address = kAddress, uint32_t speed = kSpeed) {
        // The chooser stands in for the modal search dialog: it leaves its result in f.dut, and
        // the page goes on from there. It stays installed after select() returns, so the address
        // and speed are captured by value. A test that needs another outcome of the search
        // installs its own chooser and clicks MBtnDevSel itself.
        page()->SetSensorChooser([this, address, speed] { f.connectSensor(address, speed); });
        click("MBtnDevSel");
    }

    // The prepare function changes the simulated sensor before the selection, so its values are
    // there when the page first reads them. Changes meant to arrive later go through setSensor()
    // and need a polling tick to be seen. A failed QVERIFY in here returns from this helper and
    // not from the test that called it.
    void startAndSelect(const std::function<void(sim::SensorState &)> &prepare = {}) {
        sim::SensorConfig config;
        // The address and speed have to match the defaults of select(), which connects to exactly
        // this pair.
        config.address = kAddress;
        config.baud = kSpeed;
        QVERIFY(f.startUnselected(config, prepare));
        select();
        QVERIFY(f.dut.Connected);
    }

    // Works on the sensor at the address the program currently holds, so a sensor must have been
    // selected first. The page learns of the change at its next polling tick.
    void setSensor(const std::function<void(sim::SensorModel &)> &change) {
        QVERIFY(f.bus->withSensor(f.dut.Address, change));
    }

private slots:
    // QtTest runs this after each test and each table row, failed ones included, so the next row
    // starts from a fresh rig.
    void cleanup() { f.stop(); }

    // --- display rules ---

    void levelPercent_data() {
        QTest::addColumn<int>("levelN");
        QTest::addColumn<int>("percent");
        // N runs from 30 (empty) to 4095 (full), a span of 4065, and values outside it are held at
        // 0 or 100.
        QTest::newRow("empty") << 30 << 0;
        QTest::newRow("full") << 4095 << 100;
        QTest::newRow("below empty") << 20 << 0;
        QTest::newRow("above full") << 6000 << 100;
        // (2063 - 30) / 4065 is 50.01%, the middle of the span and not of 0..4095.
        QTest::newRow("half") << 2063 << 50;
        // This row and the next sit on either side of the rounding point: 20 / 4065 is 0.49% and
        // goes to 0, 21 / 4065 is 0.52% and goes to 1. Plain truncation would fail the second.
        QTest::newRow("rounds down") << 50 << 0;
        QTest::newRow("rounds up") << 51 << 1;
    }
    void levelPercent() {
        QFETCH(int, levelN);
        QFETCH(int, percent);
        QCOMPARE(LevelPercent(uint16_t(levelN)), percent);
    }

    void writePlan_data() {
        QTest::addColumn<SettingsEdit>("wanted");
        // The steps are held as plain ints, so the table and QCOMPARE can handle them without the
        // enum being registered or printable.
        QTest::addColumn<QList<int>>("steps");
        using S = SettingsStep;
        // Has to equal the current settings in writePlan(): the "nothing" row expects an empty
        // plan because wanted and current are the same.
        const SettingsEdit base{19200, 1, 15, 2000, 0, false};
        // Applies one change to a copy of base, so a row differs from the current settings in just
        // the fields it names.
        auto with = [&](auto change) {
            SettingsEdit edit = base;
            change(edit);
            return edit;
        };
        QTest::newRow("nothing") << base << QList<int>{};
        QTest::newRow("speed") << with([](SettingsEdit &e) { e.speed = 57600; }) << QList<int>{int(S::Speed)};
        QTest::newRow("averaging alone sends both")
            << with([](SettingsEdit &e) { e.filterInterval = 3; }) << QList<int>{int(S::FilterAndFreqMax)};
        // Averaging and highest frequency share one step, so changing both must not plan that step
        // twice.
        QTest::newRow("both at once, one command") << with([](SettingsEdit &e) {
            e.filterInterval = 3;
            e.freqOutMax = 1500;
        }) << QList<int>{int(S::FilterAndFreqMax)};
        // The order matters as well as the set: speed comes first, so a write that stops later has
        // already moved the sensor to its new speed, as
        // settingsWriteStoppedPartWayTellsWhatWasWritten expects.
        QTest::newRow("all, in order")
            << SettingsEdit{57600, 2, 3, 1500, 2, true}
            << QList<int>{int(S::Speed), int(S::OutInterval), int(S::FilterAndFreqMax), int(S::OutMode),
                          int(S::PullUp)};
    }
    void writePlan() {
        QFETCH(SettingsEdit, wanted);
        QFETCH(QList<int>, steps);
        const SettingsEdit current{19200, 1, 15, 2000, 0, false};
        QList<int> planned;
        for (const SettingsStep step : SettingsWritePlan(wanted, current))
            planned.append(int(step));
        // Comparing the lists checks length and order too, so a repeated or misplaced step fails.
        QCOMPARE(planned, steps);
    }

    // --- end to end ---

    void startsWithFactoryPasswordMasked() {
        // Nothing is selected here, so all that follows is the page's state before any sensor has
        // been read.
        QVERIFY(f.startUnselected());
        auto *password = f.child<QLineEdit>("EdDUTPwd");
        // The field holds the password in clear; the echo mode below affects just what is drawn.
        // The expected value comes from the defaults in use and not from a literal.
        QCOMPARE(password->text(), CurrentSensorDefaults().factoryPassword);
        QCOMPARE(password->maxLength(), 4);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QVERIFY(f.child<TMyChBox>("ChBPwdHide")->checked());
        // Hidden characters show as '*', as in the password dialogs, whatever the style's own is.
        QCOMPARE(password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, password),
                 int('*'));
        QCOMPARE(text("LbLevelProc"), QStringLiteral("0%"));
        QCOMPARE(text("LbGnrlRawFreq"), QStringLiteral("0 Гц"));
        // The lists offer their items but show none before a sensor is chosen.
        auto *speeds = f.child<QComboBox>("ComboComPortSpeed");
        QCOMPARE(speeds->count(), 5);
        QCOMPARE(speeds->itemText(4), QStringLiteral("115200"));
        // An index of -1 is QComboBox's "no choice": the items are there, the current text is
        // empty.
        QCOMPARE(speeds->currentIndex(), -1);
        auto *modes = f.child<QComboBox>("ComboOutMode");
        QCOMPARE(modes->itemText(0), QStringLiteral("Не выдавать данные"));
        QCOMPARE(modes->currentIndex(), -1);
    }

    // Until a sensor is chosen the settings editors show nothing and are locked and greyed out (a
    // starting value there would pass for the sensor's); a selection fills them from the sensor and
    // unlocks them; a search that finds nothing empties and locks them again. The trend's scales
    // likewise show numbers only once there are readings.
    void settingsEditorsEmptyAndLockedWithoutASensor_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("fromSensor"); // what it shows of the sensor below
        QTest::newRow("ComboComPortSpeed") << "ComboComPortSpeed"
                                           << "19200";
        QTest::newRow("ComboOutMode") << "ComboOutMode"
                                      << "Символьный режим";
        QTest::newRow("BCTBOutInterval") << "BCTBOutInterval"
                                         << "7";
        QTest::newRow("BCTBAverageInterval") << "BCTBAverageInterval"
                                             << "9";
        QTest::newRow("BCTBOutFreqMax") << "BCTBOutFreqMax"
                                        << "1500";
        // A box has no text to compare, so the shown() helper below gives the word "checked" for a
        // checked one and an empty string for an unchecked one.
        QTest::newRow("ChBFreqPull") << "ChBFreqPull"
                                     << "checked";
    }
    void settingsEditorsEmptyAndLockedWithoutASensor() {
        QFETCH(QString, editor);
        QFETCH(QString, fromSensor);
        sim::SensorConfig config;
        config.address = kAddress;
        config.baud = kSpeed;
        // These values must agree with the fromSensor column above. The pull-up has to be on: an
        // unchecked box counts as showing nothing, so with it off the box's row could not tell a
        // filled page from an empty one.
        QVERIFY(f.startUnselected(config, [](sim::SensorState &s) {
            s.output.pullUp = true;
            s.output.outMode = 2;
            s.output.outInterval = 7;
            s.output.filterTime = 9;
            s.output.freqOutMax = 1500;
        }));
        auto *widget = f.child<QWidget>(qPrintable(editor));
        // What the editor shows, as the user reads it.
        const auto shown = [widget]() -> QString {
            // The cast picks the way to read the editor named by the row. A combo box without a
            // choice gives an empty text.
            if (auto *list = qobject_cast<QComboBox *>(widget))
                return list->currentText();
            // The text is read and not value(), since a spin box has a number as its value even
            // while its field shows nothing.
            if (auto *upDown = qobject_cast<QSpinBox *>(widget))
                return upDown->text();
            if (auto *box = qobject_cast<TMyChBox *>(widget))
                return box->checked() ? QStringLiteral("checked") : QString();
            // An editor of some other type gives a text no row expects, so it fails the test
            // instead of passing as empty.
            return QStringLiteral("?");
        };
        // The trend's value scales show no numbers while there is nothing to scale.
        const auto scaleNumbers = [this] {
            // Gives one digit per vertical axis, in the chart's order: 1 when the axis is visible
            // and has its labels, otherwise 0. "1 1 0" thus means that the first two scales show
            // numbers and the third does not.
            QStringList shown;
            for (QAbstractAxis *axis : f.child<TLevelTrendChart>("ChartTrend")->chart()->axes(Qt::Vertical))
                shown << QString::number(axis->isVisible() && axis->labelsVisible());
            return shown.join(QLatin1Char(' '));
        };
        QVERIFY(!widget->isEnabled());
        QCOMPARE(shown(), QString());
        QCOMPARE(scaleNumbers(), QStringLiteral("0 0 0"));
        // Pressing the page's button with no sensor chosen must not fill or unlock the editors.
        click("MBtnGeneral");
        QVERIFY(!widget->isEnabled());
        QCOMPARE(shown(), QString());
        select();
        QVERIFY(f.dut.Connected);
        QVERIFY(widget->isEnabled());
        QCOMPARE(shown(), fromSensor);
        QCOMPARE(scaleNumbers(), QStringLiteral("1 1 0")); // N and F; the temperature's is never drawn
        // Replaces the chooser that select() installed, so the same button now ends in a search
        // without a result after a sensor had been connected.
        page()->SetSensorChooser([this] { f.dut.Connected = false; }); // the search found nothing
        click("MBtnDevSel");
        QVERIFY(!widget->isEnabled());
        QCOMPARE(shown(), QString());
        QCOMPARE(scaleNumbers(), QStringLiteral("0 0 0"));
        // Nothing shown is nothing to write: the save refuses for want of a sensor.
        click("MBtnParamSave");
        // Without a sensor the message must be this one and not that the settings are unchanged.
        QCOMPARE(f.statusText(), QStringLiteral("Нет связи с датчиком."));
    }

    // However the box is toggled, the field masks exactly while the box is checked.
    void passwordMaskFollowsTheBox_data() {
        QTest::addColumn<int>("key"); // 0: a mouse click
        QTest::newRow("mouse") << 0;
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void passwordMaskFollowsTheBox() {
        QFETCH(int, key);
        QVERIFY(f.startUnselected());
        auto *box = f.child<TMyChBox>("ChBPwdHide");
        auto *password = f.child<QLineEdit>("EdDUTPwd");
        // The key rows need the box to be the widget that takes the keyboard.
        box->setFocus();
        // The page starts with the box checked, so the first toggle is expected to clear it. Three
        // toggles cover both directions and a second clearing.
        for (const bool checked : {false, true, false}) {
            if (key == 0)
                QTest::mouseClick(box, Qt::LeftButton);
            else
                QTest::keyClick(box, Qt::Key(key));
            QCOMPARE(box->checked(), checked);
            QCOMPARE(password->echoMode(), checked ? QLineEdit::Password : QLineEdit::Normal);
        }
    }

    void selectionFillsThePage() {
        // The values are picked to be told apart on the page, and kFreqFull with stable set leads
        // to the 100% and the green colours checked at the end.
        startAndSelect([](sim::SensorState &s) {
            s.serialNumber = 12345;
            s.output.pullUp = true;
            s.output.outMode = 2;
            s.output.outInterval = 7;
            s.output.filterTime = 9;
            s.output.freqOutMax = 1500;
            s.rawFreq = kFreqFull;
            s.stable = true;
            s.temperature = -5;
        });
        QCOMPARE(f.window->CurrentPage(), PageGeneral);
        QVERIFY(f.window->PollEnabled());
        // The serial number is padded with zeros to nine digits: 12345 becomes 000012345.
        QCOMPARE(text("LbSerNum"), QStringLiteral("S/n: 000012345"));
        QVERIFY(text("LbFwVer").startsWith(QStringLiteral("Fw: 3.2.17 - ")));
        // The line above pins the version as literal text; this one checks the whole label, date
        // included, against the program's own formatter and the values read from the sensor.
        QCOMPARE(text("LbFwVer"), FirmwareText(f.dut.FwVersion, f.dut.FwDate));
        QVERIFY(f.child<TMyChBox>("ChBFreqPull")->checked());
        QCOMPARE(text("LbDUTAddrCur"), QStringLiteral("Текущий адрес: 3"));
        QCOMPARE(f.child<QSpinBox>("BCTBDUTAddr")->value(), 3);
        QCOMPARE(f.child<QComboBox>("ComboComPortSpeed")->currentText(), QStringLiteral("19200"));
        // The index in the list is the sensor's mode number itself, so the order of the items must
        // not change.
        QCOMPARE(f.child<QComboBox>("ComboOutMode")->currentIndex(), 2);
        QCOMPARE(f.child<QSpinBox>("BCTBOutInterval")->value(), 7);
        QCOMPARE(f.child<QSpinBox>("BCTBAverageInterval")->value(), 9);
        QCOMPARE(f.child<QSpinBox>("BCTBOutFreqMax")->value(), 1500);
        // The selection also hands the sensor's port to both of the window's other connections.
        QCOMPARE(f.window->DutA().PortName, f.dut.PortName);
        QCOMPARE(f.window->DutB().PortName, f.dut.PortName);
        // The polling tick run at the end of the page entry.
        QCOMPARE(text("LbLevelN"), QStringLiteral("Уровень (N) : 4095"));
        // F has no fixed expected number here, so the label is compared with what the tick stored
        // in f.dut.
        QCOMPARE(text("LbFreqF"), QStringLiteral("Частота (F) : ") + QString::number(f.dut.FreqF));
        QCOMPARE(text("LbTempT"), QStringLiteral("Температура : -5°С"));
        QCOMPARE(text("LbLevelProc"), QStringLiteral("100%"));
        QCOMPARE(text("LbGnrlRawFreq"), QStringLiteral("80000 Гц"));
        QCOMPARE(textColour(f.child<QLabel>("LbLevelProc")), QColor(0, 170, 0));
        QCOMPARE(textColour(f.child<QLabel>("LbGnrlRawFreq")), QColor(0, 170, 0));
        auto *gauge = f.child<TLevelGauge>("Chart1");
        QCOMPARE(gauge->level(), 100);
        // The bar has a green of its own, partly transparent (alpha 170), and not the green of the
        // labels.
        QCOMPARE(gauge->barColour(), QColor(0, 200, 0, 170));
    }

    // The program's own search dialog: a broadcast search, a click on the row found, then the page.
    void selectionThroughSearchDialog() {
        sim::SensorConfig config;
        config.address = kAddress;
        config.baud = kSpeed;
        QVERIFY(f.startUnselected(config));
        const QString port = QString::fromStdString(f.bus->slavePath());
        TFDevSel *search = f.window->Dialogs().FDevSel;
        QVERIFY(search);
        // Limits the search to the simulated bus, so real ports of the machine running the test
        // are not touched.
        search->setPortLister([port] { return QStringList{port}; });
        // The click on MBtnDevSel below does not return while the modal dialog is open, so the
        // dialog has to be worked from a timer started before that click.
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [timer, search] {
            // The timer may fire before the dialog is up; such a tick does nothing and the next
            // one tries again.
            if (QApplication::activeModalWidget() != search)
                return;
            timer->stop(); // not deleted: the clicks below process events while this call runs
            // The search runs within this click, so the first result row exists when the next line
            // looks for it. Clicking that row ends the dialog and lets the outer click return.
            QTest::mouseClick(search->findChild<QWidget *>(QStringLiteral("MBtnSearch")), Qt::LeftButton);
            QTest::mouseClick(search->findChild<QWidget *>(QStringLiteral("PRes0")), Qt::LeftButton);
        });
        timer->start(20);
        click("MBtnDevSel");
        // From here on the checks match those for a selection through select(): the page is filled
        // and polling is on, this time with the address and speed found by the search.
        QVERIFY(f.dut.Connected);
        QCOMPARE(f.dut.PortName, port);
        QCOMPARE(int(f.dut.Address), int(kAddress));
        QCOMPARE(text("LbDUTAddrCur"), QStringLiteral("Текущий адрес: 3"));
        QCOMPARE(f.child<QComboBox>("ComboComPortSpeed")->currentText(), QStringLiteral("19200"));
        QCOMPARE(f.window->CurrentPage(), PageGeneral);
        QVERIFY(f.window->PollEnabled());
    }

    void gaugeTurnsRedWhenUnstable() {
        startAndSelect();
        // Changed after the selection, so the page first shows a stable sensor and has to turn red
        // at the next tick.
        setSensor([](sim::SensorModel &s) {
            s.state().rawFreq = kFreqEmpty;
            s.state().stable = false;
        });
        // Runs one polling tick directly; until then the page still shows the old values.
        f.window->TimerExchTimer();
        QCOMPARE(text("LbLevelN"), QStringLiteral("Уровень (N) : 30"));
        QCOMPARE(text("LbLevelProc"), QStringLiteral("0%"));
        QCOMPARE(text("LbGnrlRawFreq"), QStringLiteral("100000 Гц"));
        QCOMPARE(textColour(f.child<QLabel>("LbLevelProc")), QColor(255, 60, 60));
        QCOMPARE(textColour(f.child<QLabel>("LbGnrlRawFreq")), QColor(255, 60, 60));
        QCOMPARE(f.child<TLevelGauge>("Chart1")->level(), 0);
        // The bar turns to the same red as the labels, with the alpha of 170 it also has when
        // green.
        QCOMPARE(f.child<TLevelGauge>("Chart1")->barColour(), QColor(255, 60, 60, 170));
    }

    // A sensor that stops answering: the status line says what the line did since its last reply.
    void noReplySaysWhy_data() {
        QTest::addColumn<bool>("echo");
        QTest::addColumn<QString>("report");
        QTest::newRow("silent line") << false
                                     << QStringLiteral(
                                            "Датчик не ответил. Ни одного байта в ответ на скорости 19200 "
                                            "бод: проверьте питание датчика, провода A и B (не "
                                            "перепутаны ли) и адаптер");
        QTest::newRow("echo, the sensor silent")
            << true
            << QStringLiteral(
                   "Датчик не ответил. Адаптер возвращает запросы (эхо), но датчик молчит: проверьте "
                   "питание датчика, провода A и B и скорость");
    }
    void noReplySaysWhy() {
        QFETCH(bool, echo);
        QFETCH(QString, report);
        startAndSelect();
        // The window opens its port through the link (the search dialog); the fixture past it.
        QCOMPARE(f.link.setSpeed(f.dut.Speed), uint8_t(0));
        // The echo is switched on before the sensor goes silent, so the tick below checks that a
        // reply is still recognised on a line that returns the requests.
        f.bus->setEcho(echo);
        f.window->TimerExchTimer();
        // This good tick gives the line a last reply. The report checked afterwards is about what
        // happened since then.
        QVERIFY2(!f.statusText().startsWith(QStringLiteral("Датчик не ответил")), qPrintable(f.statusText()));
        sim::FaultSpec spec;
        // The sensor stops answering while the echo setting stays as it was, which leaves the echo
        // as the difference between the two reports.
        spec.kind = sim::FaultKind::Silence;
        f.bus->setFault(spec);
        f.window->TimerExchTimer();
        QCOMPARE(f.statusText(), report);
    }

    // A sensor that stops answering: its last values stay on show but greyed (and disabled, which
    // a screen reader tells), so nobody takes them for live ones; the next reply brings the colours
    // back. A lost port greys them too, until the sensor is selected again.
    void valuesGreyWhileRepliesStop_data() {
        // Held as an int and cast back to FaultKind below, so the enum needs no registration for
        // the table.
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("report");
        QTest::newRow("no reply") << int(sim::FaultKind::Silence) << QStringLiteral("Датчик не ответил");
        QTest::newRow("faulty replies")
            << int(sim::FaultKind::BadChecksum) << QStringLiteral("Ошибка в полученных данных");
        QTest::newRow("port lost") << int(sim::FaultKind::Drop) << QStringLiteral("Ошибка порта");
    }
    void valuesGreyWhileRepliesStop() {
        QFETCH(int, fault);
        QFETCH(QString, report);
        startAndSelect();
        const QStringList values{"LbLevelN", "LbFreqF", "LbTempT", "LbLevelProc", "LbGnrlRawFreq"};
        // Runs parallel to the list of names above: the colour at each index belongs to the label
        // at that index. They are the colours of a stable sensor and are compared once the replies
        // are back.
        const QList<QColor> liveColours{QColor(Qt::blue), QColor(0, 120, 0), QColor(Qt::gray),
                                        QColor(0, 170, 0), QColor(0, 170, 0)};
        // Taken before the fault, so the loop below can show that the greyed labels still hold the
        // last good texts.
        QStringList shown;
        for (const QString &name : values)
            shown << text(qPrintable(name));
        const auto *gauge = f.child<TLevelGauge>("Chart1");
        const int level = gauge->level();

        // A lost port is a fault of the line itself and has its own call; the other faults leave
        // the port open and change how the sensor answers.
        if (fault == int(sim::FaultKind::Drop))
            f.bus->drop();
        else {
            sim::FaultSpec spec;
            spec.kind = sim::FaultKind(fault);
            f.bus->setFault(spec);
        }
        f.window->TimerExchTimer();
        if (fault == int(sim::FaultKind::Drop))
            f.window->TimerExchTimer(); // the first tick loses the port, the next one tells it
        // A report of no reply goes on with why (noReplySaysWhy).
        QVERIFY2(f.statusText().startsWith(report), qPrintable(f.statusText()));
        for (qsizetype i = 0; i < values.size(); ++i) {
            const auto *label = f.child<QLabel>(qPrintable(values[i]));
            QCOMPARE(label->text(), shown[i]);
            QVERIFY2(!label->isEnabled(), qPrintable(values[i]));
            QCOMPARE(textColour(label), QColor(200, 200, 200));
        }
        // The bar greys but keeps its height: a missing reply must not look like an empty tank.
        QCOMPARE(gauge->level(), level);
        QCOMPARE(gauge->barColour(), QColor(200, 200, 200, 170));

        // With the port back, the sensor has to be selected again. After the other faults the port
        // was open all along, so one good tick is enough.
        if (fault == int(sim::FaultKind::Drop)) {
            QVERIFY(f.bus->restore());
            select();
        } else {
            f.bus->clearFault();
            f.window->TimerExchTimer();
        }
        for (qsizetype i = 0; i < values.size(); ++i) {
            const auto *label = f.child<QLabel>(qPrintable(values[i]));
            QVERIFY2(label->isEnabled(), qPrintable(values[i]));
            QCOMPARE(textColour(label), liveColours[i]);
        }
        QCOMPARE(gauge->barColour(), QColor(0, 200, 0, 170));
    }

    // --- the trend ---

    // Each polling tick adds the readings the gauge shows, with no request of its own; the chart
    // colours N's points as the gauge, and readings older than ten minutes drop out.
    void trendFollowsThePolling() {
        sim::SensorConfig config;
        config.address = kAddress;
        config.baud = kSpeed;
        QVERIFY(f.startUnselected(config));
        qint64 now = 0;
        // The clock is set before the selection because entering the page already takes a reading
        // and stamps it. For that reason startAndSelect() cannot be used here. The clock reads now
        // by reference, so assigning to now moves the time without waiting.
        page()->SetTrendClock([&now] { return now; });
        select(); // entering the page runs the first tick
        const auto *chart = f.child<TLevelTrendChart>("ChartTrend");
        QCOMPARE(page()->Trend().samples().size(), std::size_t(1));
        QCOMPARE(chart->stablePointCount(), 1);

        setSensor([](sim::SensorModel &s) {
            s.state().rawFreq = kFreqEmpty;
            s.state().stable = false;
            s.state().temperature = -5;
        });
        // Six minutes on, the reading from time 0 is still within the ten minutes, so both are
        // expected in the chart.
        now = 6 * 60 * 1000;
        const uint64_t framesBefore = f.bus->framesSeen();
        f.window->TimerExchTimer();
        // The live data and the raw frequency, as without the trend.
        QCOMPARE(f.bus->framesSeen() - framesBefore, uint64_t(2));
        const TrendSample newest = page()->Trend().samples().back();
        // F has no fixed expected number, so it is taken from the sample itself; the time, N, the
        // temperature and the unstable flag are what this line really checks.
        QCOMPARE(newest, (TrendSample{now, 30, newest.freqF, -5, false}));
        QCOMPARE(chart->stablePointCount(), 1);
        QCOMPARE(chart->unstablePointCount(), 1);
        // Stability splits N's points alone. The frequency and the temperature each count every
        // reading, so both stand at 2.
        QCOMPARE(chart->frequencyPointCount(), 2);
        QCOMPARE(chart->temperaturePointCount(), 2);
        // An empty tank beside a fuller one: N's and F's scales start at zero, not below it, and
        // reach the highest reading.
        for (const TrendRange &range : {chart->levelRange(), chart->frequencyRange()})
            QCOMPARE(range.low, 0.0);
        QVERIFY(chart->levelRange().high >= page()->Trend().samples().front().levelN);
        QVERIFY(chart->frequencyRange().high >= newest.freqF);

        // At twelve minutes the reading from 0 is 12 minutes old and drops out, the one from
        // minute 6 stays and a new one is added, which makes two again.
        now = 12 * 60 * 1000;
        f.window->TimerExchTimer();
        QCOMPARE(page()->Trend().samples().size(), std::size_t(2));
        QCOMPARE(page()->Trend().samples().front().atMs, 6 * 60 * 1000);
        QCOMPARE(chart->stablePointCount() + chart->unstablePointCount(), 2);
    }

    // The trend keeps its design height in the smallest windows and takes the height a larger
    // window gives the page below the panels, which stay where they are.
    void trendTakesThePageHeight_data() {
        QTest::addColumn<int>("windowHeight");
        QTest::newRow("the least height") << 560;
        QTest::newRow("first start") << 590;
        QTest::newRow("design size") << 766;
        QTest::newRow("a tall screen") << 1000;
    }
    void trendTakesThePageHeight() {
        QFETCH(int, windowHeight);
        sim::SensorConfig config;
        // The speed is left at its default since no sensor is selected in this test.
        config.address = kAddress;
        QVERIFY(f.startUnselected(config));
        f.window->resize(920, windowHeight);
        // Lets the resize and the layout that follows it happen before positions are read.
        QCoreApplication::processEvents();
        const auto *chart = f.child<TLevelTrendChart>("ChartTrend");
        const QWidget *address = f.child<QWidget>("BCPAddr");
        QVERIFY(chart->y() > address->geometry().bottom());
        // 76 is the chart's design height, below which it must not shrink even in the 560 window.
        QVERIFY2(chart->height() >= 76, qPrintable(QString::number(chart->height())));
        // The height from the chart's top to the page's bottom edge. With 200 here the chart has
        // to be at least 192 high, unless it is at its least height of 76.
        const int room = page()->height() - chart->y();
        // What is left under the trend is a margin, not room it could have used.
        QVERIFY2(room - chart->height() <= 8 || chart->height() == 76,
                 qPrintable(QStringLiteral("%1 of %2").arg(chart->height()).arg(room)));
    }

    // Another selection, even of the same address, starts a new trend.
    void trendClearsOnANewSelection() {
        sim::SensorConfig config;
        config.address = kAddress;
        config.baud = kSpeed;
        QVERIFY(f.startUnselected(config));
        // Each stage has its own time, so a sample's stamp tells which selection it came from.
        qint64 now = 1000;
        page()->SetTrendClock([&now] { return now; });
        select();
        now = 2000;
        f.window->TimerExchTimer();
        QCOMPARE(page()->Trend().samples().size(), std::size_t(2));

        now = 3000;
        // A search without a result has to empty both the stored samples and the drawn points,
        // even though no new sensor follows.
        page()->SetSensorChooser([this] { f.dut.Connected = false; });
        click("MBtnDevSel");
        QVERIFY(page()->Trend().isEmpty());
        QCOMPARE(f.child<TLevelTrendChart>("ChartTrend")->frequencyPointCount(), 0);

        now = 4000;
        select();
        QCOMPARE(page()->Trend().samples().size(), std::size_t(1));
        // One sample stamped 4000 shows that nothing from the first selection came back along with
        // the same address.
        QCOMPARE(page()->Trend().samples().front().atMs, 4000);
    }

    void passwordCheck_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QColor>("background");
        QTest::newRow("right") << CurrentSensorDefaults().factoryPassword << QStringLiteral("Пароль верный!")
                               << int(StatSuccess) << QColor(204, 255, 204);
        // A wrong password in this check is reported as information and not as an error; the
        // field's reddish background marks it.
        QTest::newRow("wrong") << QStringLiteral("9999") << QStringLiteral("Пароль неверный!")
                               << int(StatInfo) << QColor(255, 198, 198);
    }
    void passwordCheck() {
        QFETCH(QString, typed);
        QFETCH(QString, report);
        QFETCH(int, kind);
        QFETCH(QColor, background);
        startAndSelect();
        auto *password = f.child<QLineEdit>("EdDUTPwd");
        password->setText(typed);
        click("MBtnPwdCheck");
        QCOMPARE(f.statusText(), report);
        QCOMPARE(f.statusKind(), kind);
        QCOMPARE(password->palette().color(QPalette::Base), background);
        // Checking the password leaves polling on in both rows, unlike a settings write with a
        // wrong password, which ends with polling off.
        QVERIFY(f.window->PollEnabled());
        // Typing gives the field its default background again.
        QTest::keyClick(password, Qt::Key_End);
        // The End key pressed above changes no text, so the key press alone has to clear the mark.
        QVERIFY(!isMarkedRefused(password));
        QCOMPARE(password->palette().color(QPalette::Base), QPalette().color(QPalette::Base));
    }

    void settingsWriteIncludingSpeed() {
        startAndSelect();
        // The list is set by index, and SpeedIndex turns a speed in baud into its place in the
        // list.
        f.child<QComboBox>("ComboComPortSpeed")->setCurrentIndex(SpeedIndex(57600));
        f.child<QComboBox>("ComboOutMode")->setCurrentIndex(1);
        f.child<QSpinBox>("BCTBOutInterval")->setValue(2);
        f.child<QSpinBox>("BCTBAverageInterval")->setValue(3);
        f.child<QSpinBox>("BCTBOutFreqMax")->setValue(2000);
        click("MBtnParamSave");
        QCOMPARE(f.statusText(), QStringLiteral("Параметры сохранены"));
        QCOMPARE(f.statusKind(), int(StatSuccess));
        // A copy of the sensor's state after the write; later changes to the sensor do not show in
        // it.
        const sim::SensorState state = f.sensor(kAddress);
        QCOMPARE(state.baud, 57600u);
        QCOMPARE(int(state.output.outMode), 1);
        QCOMPARE(int(state.output.outInterval), 2);
        QCOMPARE(int(state.output.filterTime), 3);
        // The program's own record of the speed has to follow the sensor, or its next request
        // would go out at 19200.
        QCOMPARE(f.dut.Speed, 57600u);
        // The type-7 stamp reports the page's controls.
        QCOMPARE(newestChange(state, 6), QByteArray::fromHex("0761020307D0"));
        // The program goes on talking at the new speed.
        QVERIFY(f.dut.Identify());
        // A second save finds the page equal to what was just written. This works only if the
        // first save also updated the values the page compares with.
        click("MBtnParamSave");
        QCOMPARE(f.statusText(), QStringLiteral("Параметры не изменились"));
        QCOMPARE(f.statusKind(), int(StatInfo));
    }

    // Over a raw network port the server keeps its own line speed: a new sensor speed is heard only
    // once the server's is changed too, and the page says so in place of the plain success. An
    // RFC 2217 server takes the speed from here, a local port follows it. (The sensor is reached
    // through the simulated bus; what the page decides by is the port's name.)
    void speedChangeOverANetworkServer_data() {
        QTest::addColumn<QString>("portName");
        QTest::addColumn<int>("speed");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("kind");
        const QString saved = QStringLiteral("Параметры сохранены");
        QTest::newRow("local port, new speed") << QString() << 57600 << saved << int(StatSuccess);
        QTest::newRow("raw TCP, new speed")
            << QStringLiteral("tcp://192.0.2.10:4001") << 57600
            << QStringLiteral("Скорость датчика теперь 57600: измените на ту же скорость и сетевой сервер")
            << int(StatInfo);
        // With the speed kept there is nothing to change on the server, so the plain success is
        // expected even over raw TCP.
        QTest::newRow("raw TCP, speed kept")
            << QStringLiteral("tcp://192.0.2.10:4001") << int(kSpeed) << saved << int(StatSuccess);
        QTest::newRow("RFC 2217, new speed")
            << QStringLiteral("rfc2217://192.0.2.10:4002") << 57600 << saved << int(StatSuccess);
    }

    void speedChangeOverANetworkServer() {
        QFETCH(QString, portName);
        QFETCH(int, speed);
        QFETCH(QString, status);
        QFETCH(int, kind);
        startAndSelect();
        // An empty name in the table means that the simulated port's own name is kept. The name is
        // replaced after the connection is made, so the open port goes on working.
        if (!portName.isEmpty())
            f.dut.PortName = portName;
        f.child<QComboBox>("ComboComPortSpeed")->setCurrentIndex(SpeedIndex(uint32_t(speed)));
        // Gives each row something to write. Without it the row that keeps the speed would end
        // with the message that the settings are unchanged.
        f.child<QSpinBox>("BCTBOutInterval")->setValue(f.child<QSpinBox>("BCTBOutInterval")->value() + 1);
        click("MBtnParamSave");
        QCOMPARE(f.statusText(), status);
        QCOMPARE(f.statusKind(), kind);
        // Whatever the message, the sensor must really have taken the speed.
        QCOMPARE(f.sensor(kAddress).baud, uint32_t(speed));
    }

    // A sensor value outside an editor's range is shown as it is, marked, and not written back until
    // the user corrects it; one step towards the range lands on its end.
    void settingOutsideRangeIsShownAndNotWritten_data() {
        QTest::addColumn<QByteArray>("editorName");
        QTest::addColumn<int>("sensorValue");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("corrected");
        // One step down from 75 has to land on 60, the end of the range, and not on 74.
        QTest::newRow("interval above 60")
            << QByteArray("BCTBOutInterval") << 75 << 0 << 60 << int(Qt::Key_Down) << 60;
        // The lower end works the same way: one step up from 0 lands on 1, the least averaging
        // time.
        QTest::newRow("filter 0") << QByteArray("BCTBAverageInterval") << 0 << 1 << 60 << int(Qt::Key_Up)
                                  << 1;
        QTest::newRow("frequency above 2047")
            << QByteArray("BCTBOutFreqMax") << 3000 << 500 << 2047 << int(Qt::Key_Down) << 2047;
        QTest::newRow("frequency below 500")
            << QByteArray("BCTBOutFreqMax") << 100 << 500 << 2047 << int(Qt::Key_Up) << 500;
    }
    void settingOutsideRangeIsShownAndNotWritten() {
        QFETCH(QByteArray, editorName);
        QFETCH(int, sensorValue);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, key);
        QFETCH(int, corrected);
        // Reads back from the sensor the field that belongs to the row's editor; the function
        // passed to startAndSelect() below sets the same field, so the two choices must stay in
        // step.
        const auto sensorField = [editorName](const sim::SensorState &s) -> int {
            if (editorName == "BCTBOutInterval")
                return s.output.outInterval;
            if (editorName == "BCTBAverageInterval")
                return s.output.filterTime;
            return s.output.freqOutMax;
        };
        startAndSelect([&](sim::SensorState &s) {
            if (editorName == "BCTBOutInterval")
                s.output.outInterval = uint8_t(sensorValue);
            else if (editorName == "BCTBAverageInterval")
                s.output.filterTime = uint8_t(sensorValue);
            else
                s.output.freqOutMax = uint16_t(sensorValue);
        });
        auto *editor = f.child<QSpinBox>(editorName.constData());
        const QString report = QStringLiteral("Значение вне допустимого диапазона: %1 (%2..%3)")
                                   .arg(sensorValue)
                                   .arg(minimum)
                                   .arg(maximum);
        // QSpinBox clamps a value to its range, so an editor for 0..60 can hold 75 only while its
        // range is wider. The checks of minimum and maximum further down make sure the proper
        // range is back after the correction.
        QCOMPARE(editor->value(), sensorValue);
        QCOMPARE(editor->text(), QString::number(sensorValue));
        QVERIFY(isMarkedRefused(editor));
        QCOMPARE(f.statusText(), report);
        QCOMPARE(f.statusKind(), int(StatError));

        // Taken before the refused save. An equal change count and equal output settings
        // afterwards show that the sensor was not written to at all.
        const sim::SensorState before = f.sensor(kAddress);
        click("MBtnParamSave");
        QCOMPARE(f.statusText(), report);
        QCOMPARE(f.statusKind(), int(StatError));
        QCOMPARE(f.sensor(kAddress).changeCount, before.changeCount);
        QVERIFY(f.sensor(kAddress).output == before.output);
        // A save refused for a value out of range leaves polling on.
        QVERIFY(f.window->PollEnabled());

        editor->setFocus();
        QTest::keyClick(editor, Qt::Key(key));
        // A single key press is enough: it brings the value into the range and clears the mark,
        // and the save below is then accepted.
        QCOMPARE(editor->value(), corrected);
        QVERIFY(!isMarkedRefused(editor));
        QCOMPARE(editor->minimum(), minimum);
        QCOMPARE(editor->maximum(), maximum);
        click("MBtnParamSave");
        QCOMPARE(f.statusText(), QStringLiteral("Параметры сохранены"));
        QCOMPARE(sensorField(f.sensor(kAddress)), corrected);
    }

    // A write the sensor refuses part-way tells what went in before it: the sensor runs at the new
    // speed now.
    void settingsWriteStoppedPartWayTellsWhatWasWritten() {
        startAndSelect();
        // Set after the selection, so reading the sensor is not disturbed. The refusal meets the
        // interval write, which the plan puts after the speed, so the speed has already gone
        // through.
        QVERIFY(f.bus->withSensor(kAddress, [](sim::SensorModel &s) { s.refuse(0x13, 1); }));
        f.child<QComboBox>("ComboComPortSpeed")->setCurrentIndex(SpeedIndex(57600));
        f.child<QSpinBox>("BCTBOutInterval")->setValue(9);
        click("MBtnParamSave");
        QCOMPARE(f.statusText(),
                 QStringLiteral("Запись прервана; в датчик уже записано: Скорость линии: 19200 → 57600"));
        // The speed stays changed: what was written before the refusal is not taken back.
        QCOMPARE(f.sensor(kAddress).baud, 57600u);
        // 1 is the interval the sensor started with, so the 9 from the page did not arrive.
        QCOMPARE(int(f.sensor(kAddress).output.outInterval), 1);
    }

    void settingsWriteWithWrongPasswordStops() {
        startAndSelect();
        f.child<QLineEdit>("EdDUTPwd")->setText(QStringLiteral("9999"));
        // Gives the save a change to write, so that it gets as far as needing the password.
        f.child<QSpinBox>("BCTBOutInterval")->setValue(9);
        click("MBtnParamSave");
        QCOMPARE(f.statusText(), QStringLiteral("Неверный пароль для изменения настроек"));
        QVERIFY(isMarkedRefused(f.child<QLineEdit>("EdDUTPwd")));
        QCOMPARE(int(f.sensor(kAddress).output.outInterval), 1);
        // After this refusal polling is expected to be off, while a wrong password in the plain
        // check leaves it running.
        QVERIFY(!f.window->PollEnabled());
    }

    void pullUpWrite() {
        startAndSelect();
        // The sensor starts with the pull-up off, so the one click below turns it on and makes a
        // real change to save.
        QVERIFY(!f.child<TMyChBox>("ChBFreqPull")->checked());
        QTest::mouseClick(f.child<TMyChBox>("ChBFreqPull"), Qt::LeftButton);
        click("MBtnParamSave");
        QCOMPARE(f.statusText(), QStringLiteral("Параметры сохранены"));
        QVERIFY(f.sensor(kAddress).output.pullUp);
        // The program's copy must change along with the sensor, since the next save compares the
        // page with it.
        QVERIFY(f.dut.PullUp);
    }

    void addressChange() {
        startAndSelect();
        f.child<QSpinBox>("BCTBDUTAddr")->setValue(7);
        click("MBtnNewAddr");
        QCOMPARE(f.statusText(), QStringLiteral("Адрес датчика изменен!"));
        QCOMPARE(f.statusKind(), int(StatSuccess));
        QCOMPARE(text("LbDUTAddrCur"), QStringLiteral("Текущий адрес: 7"));
        QCOMPARE(int(f.dut.Address), 7);
        // Looked up under the new address, so this also shows that the sensor answers to 7 now.
        QCOMPARE(int(f.sensor(7).address), 7);
        // The same address again sends nothing.
        const uint16_t changes = f.sensor(7).changeCount;
        // The editor still holds 7, now the sensor's own address. The change count staying the
        // same proves that no write was made.
        click("MBtnNewAddr");
        QCOMPARE(f.statusText(), QStringLiteral("Текущий адрес совпадает с новым!"));
        QCOMPARE(f.statusKind(), int(StatInfo));
        QCOMPARE(f.sensor(7).changeCount, changes);
    }

    void noSensor_data() {
        // Held as a byte array because click() takes a plain C string.
        QTest::addColumn<QByteArray>("button");
        QTest::newRow("password check") << QByteArray("MBtnPwdCheck");
        QTest::newRow("address") << QByteArray("MBtnNewAddr");
        QTest::newRow("settings") << QByteArray("MBtnParamSave");
    }
    void noSensor() {
        QFETCH(QByteArray, button);
        QVERIFY(f.startUnselected());
        click(button.constData());
        QCOMPARE(f.statusText(), QStringLiteral("Нет связи с датчиком."));
        QCOMPARE(f.statusKind(), int(StatError));
    }

    void closedSearchLeavesNoSensor() {
        QVERIFY(f.startUnselected());
        // An empty chooser acts like a dialog closed without a choice: f.dut stays unconnected and
        // the page has to cope with that.
        page()->SetSensorChooser([] {});
        click("MBtnDevSel");
        QVERIFY(!f.dut.Connected);
        QCOMPARE(text("LbSerNum"), QStringLiteral("S/n:"));
        QVERIFY(!f.window->PollEnabled());
    }

    void bootloaderSensorLeadsToServicePage() {
        sim::SensorConfig config;
        config.address = kAddress;
        config.baud = kSpeed;
        config.bootloader = true;
        QVERIFY(f.startUnselected(config));
        select();
        // The rig records the message dialog with its texts and buttons, so the test can read the
        // call afterwards. Exactly one message is expected.
        QCOMPARE(f.dlg.calls.size(), 1);
        const auto call = f.dlg.calls.first();
        QCOMPARE(call.title, QStringLiteral("Режим загрузчика"));
        QCOMPARE(call.text, QStringLiteral("Выбранный датчик находится в режиме загрузчика. Необходимо "
                                           "обновление встроенного ПО датчика."));
        QCOMPARE(call.flags, int(MsgDlgApply));
        QCOMPARE(call.applyCaption, QStringLiteral("OK"));
        // The user is taken to the service page as part of the selection, with no further click.
        QCOMPARE(f.window->CurrentPage(), PageService);
        // A polling tick on a sensor in its bootloader has to report that state as information and
        // not as a sensor that fails to answer.
        f.window->TimerExchTimer();
        QCOMPARE(f.statusText(), QStringLiteral("Датчик находится в режиме загрузчика"));
        QCOMPARE(f.statusKind(), int(StatInfo));
    }

    void clickWhilePortBusyRunsLater() {
        startAndSelect();
        // The port is made busy after the selection, which needs the port itself.
        f.setBusy(true);
        click("MBtnPwdCheck");
        // The click is not lost: the window keeps it as the next action, and the result does not
        // appear yet.
        QCOMPARE(f.window->NextAct(), int(ActPwdCheck));
        QVERIFY(f.statusText() != QStringLiteral("Пароль верный!"));
        f.setBusy(false);
        // The waiting action runs from the event loop some time after the port is free, so this
        // keeps processing events until the text appears or its time limit passes.
        QTRY_COMPARE(f.statusText(), QStringLiteral("Пароль верный!"));
        // 0 means that no action is waiting, so the click will not run a second time.
        QCOMPARE(f.window->NextAct(), 0);
    }
};

// Makes the QApplication the widgets need and runs the class's slots. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestGeneralPage)
#include "tst_general_page.moc"
