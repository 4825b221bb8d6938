// The Service page end to end against a simulated sensor: its layout, the three dialogs, factory
// reset and restart, and the analog-output panel's validation and write.

#include "PageRig.h"
#include "dialogs/UFwUpd.h"
#include "dialogs/UMasterPwd.h"
#include "dialogs/UPwdChange.h"
#include "mainwindow/pages/AnalogOutputInput.h"
#include "mainwindow/pages/ServicePage.h"
#include "print/ReportPreview.h"
#include "service/SensorProfile.h"
#include "tests/support/PdfText.h"
#include "ui/MyBCP.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>

using namespace orsa;
using orsa::testing::pdfText;
using namespace orsa::testing;

namespace {

// Bus address of the sensor that init() starts alone at 57600 baud. The tests reach its state
// through the rig by this number, and the two-sensor tests use it as the source whose profile is
// saved.
constexpr uint8_t kAddress = 3;
// The service history's panel is offered where the program keeps a history (a build with Qt SQL).
#ifdef ORSA_HAVE_HISTORY
constexpr bool kHistory = true;
#else
// Without a history the panel still exists but is expected hidden, and the page's minimum height
// with the analog panel open is smaller by 56 pixels: the panel's 48 and a gap of 8.
constexpr bool kHistory = false;
#endif
// Joins the bus only in restartWithTwoSensors(), where it keeps its start-up settings. The profile
// tests need such a sensor to show every difference from the one set up for a tank.
constexpr uint8_t kSecondAddress = 5;

// The sensor of a tank: its own settings and a committed table of rows rows.
void setUpForATank(sim::SensorModel &sensor, int rows) {
    // A reference into the model, so each assignment below changes the simulated sensor itself.
    // The values differ from a fresh sensor's (interval 1, filter 15, frequency 2000), which is
    // what makes all of them appear in the question checked by profileRoundTrip().
    sim::SensorState &s = sensor.state();
    s.output.outMode = 1;
    s.output.outInterval = 9;
    s.output.filterTime = 4;
    s.output.freqOutMax = 1800;
    s.output.pullUp = true;
    s.serialNumber = 4242;
    s.tableRows = uint8_t(rows);
    // Row i gets volume 20 * i and value 300 + 25 * i, so both columns rise strictly: row 0 is
    // 0/300, row 5 is 100/425, row 39 is 780/1275. passportPrintsTheSensor() works out the same
    // formulas again, so the two must change together.
    for (int i = 0; i < rows; ++i)
        s.table[std::size_t(i)] = {uint16_t(20 * i), uint16_t(300 + 25 * i)};
}

} // namespace

// Each test drives the real page by clicking its buttons, then compares the status line, the
// recorded dialogs, the bus's frame count and the sensor's state. init() and cleanup() start and
// stop the rig around every test and data row, so a test may leave the sensor or the connection
// flag changed without putting them back.
class TestServicePage : public QObject {
    Q_OBJECT

    PageRig m_rig;

    QLineEdit *field(const char *name) const { return m_rig.child<QLineEdit>(name); }
    // Shows the analog-output panel, which the program keeps hidden, and fills it.
    void setDac(const QString &vdd, const QString &vmin, const QString &vmax) {
        // The panel starts hidden, as entry() checks. Showing it also pushes the document panels
        // down, which documentPanelsGiveWayToTheAnalogPanel() measures.
        m_rig.child<QWidget>("BCPServiceDAC")->show();
        field("EdDAC_Vdd")->setText(vdd);
        field("EdDAC_VMin")->setText(vmin);
        field("EdDAC_VMax")->setText(vmax);
    }
    // The marks come as Vdd, VMax, VMin, not in the parameter order of setDac(). This is the order
    // in which the page reads the fields, so in the non-number tests the first true stands where
    // the reading stopped.
    QList<bool> dacMarks() const {
        return {isMarkedRefused(field("EdDAC_Vdd")), isMarkedRefused(field("EdDAC_VMax")),
                isMarkedRefused(field("EdDAC_VMin"))};
    }
    // Taken before and after a click, an equal count shows that the click put nothing on the bus.
    uint64_t frames() const { return m_rig.bus->framesSeen(); }
    // Looked up again at each call, so that no page pointer is kept across the restart done by
    // restartWithTwoSensors().
    TServicePage *page() const { return dynamic_cast<TServicePage *>(m_rig.window->Page(PageService)); }
    // The page's file dialogs answer with these names; asked counts the questions.
    void useFiles(const QString &save, const QString &open, int *asked = nullptr) {
        TareFileChooser chooser;
        // The capture copies the name and the pointer, not the count behind it: the caller's int
        // has to live as long as the page may ask. The last parameter, through which a dialog can
        // report the chosen filter, is left alone.
        chooser.save = [=](QWidget *, const QString &, const QString &, QString *) {
            if (asked)
                ++*asked;
            return save;
        };
        chooser.open = [=](QWidget *, const QString &, const QString &, QString *) {
            if (asked)
                ++*asked;
            return open;
        };
        page()->setFileChooser(chooser);
    }
    // Sensor 3 set up for a tank and sensor 5 as it left the factory, on one bus; 3 selected.
    void restartWithTwoSensors() {
        // init() has already started a rig with one sensor, so that one has to be stopped before
        // the bus can be set up again with two.
        m_rig.stop();
        QVERIFY(m_rig.start({{kAddress, 57600}, {kSecondAddress, 57600}}));
        m_rig.changeSensor(kAddress, [](sim::SensorModel &s) { setUpForATank(s, 6); });
        m_rig.click("MBtnService");
    }
    void selectSecondSensor() {
        // The program talks to whatever address the device object holds. Identify() then has to
        // succeed at the new address, so that what follows works with the data of sensor 5 and not
        // with what was read from sensor 3.
        m_rig.dut.Address = kSecondAddress;
        QVERIFY(m_rig.dut.Identify());
    }
    // Clicks a button that opens a modal dialog; true when that dialog was shown, and closes it.
    bool opensModal(const char *button, QDialog *dialog) {
        bool shown = false;
        // The timer is armed before the click because a modal dialog runs its own event loop and
        // the click returns only once it is closed. The zero timer fires inside that loop, notes
        // that the dialog is visible and rejects it.
        QTimer::singleShot(0, dialog, [&shown, dialog] {
            shown = dialog->isVisible();
            dialog->reject();
        });
        m_rig.click(button);
        // If the click opened nothing, the timer is still waiting here. Running it now, while
        // shown is alive, leaves the answer false and keeps the lambda from firing later with a
        // reference to a variable that is gone.
        QCoreApplication::processEvents();
        return shown;
    }

private slots:
    // QtTest calls this before every test function and every data row. A test therefore begins on
    // the Service page with one identified sensor at address 3.
    void init() {
        QVERIFY(m_rig.start({{kAddress, 57600}}));
        m_rig.click("MBtnService");
        QCOMPARE(m_rig.window->CurrentPage(), PageService);
    }
    void cleanup() { m_rig.stop(); }

    void entry() {
        QVERIFY(m_rig.statusIs(StatInfo, QStringLiteral("Служебные функции")));
        // Opening the Service page stops the periodic polling, so the frame counts compared in
        // these tests are not disturbed by it.
        QVERIFY(!m_rig.window->PollEnabled());
        QVERIFY(m_rig.child<QWidget>("ScrollBoxService"));
        QVERIFY(m_rig.child<QWidget>("BCPServiceDAC")->isHidden());
        m_rig.click("MBtnGeneral");
        // While a transfer is marked as running, the menu button is ignored and the General page
        // stays. The flag is put back at the end so the window is stopped in its idle state.
        m_rig.window->SetTransferBusy(true);
        m_rig.click("MBtnService");
        QCOMPARE(m_rig.window->CurrentPage(), PageGeneral);
        m_rig.window->SetTransferBusy(false);
    }

    void panels_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        // The shown panels stand 56 pixels apart, 48 of height and 8 of gap: 8, 64, 120, 176 and
        // 232. The same step gives 288, 344 and 400 for the document panels further down.
        QTest::newRow("password") << "BCPServiceChangePwd" << QRect(8, 8, 560, 48) << "MBtnPwdChange"
                                  << "Изменить пароль";
        QTest::newRow("reset") << "BCPServiceResetPwd" << QRect(8, 64, 560, 48) << "MBtnResetPwd"
                               << "Сброс пароля";
        QTest::newRow("firmware") << "BCPServiceFWUpd" << QRect(8, 120, 560, 48) << "MBtnFwUpd"
                                  << "Обновление ПО";
        QTest::newRow("default") << "BCPServiceDefault" << QRect(8, 176, 560, 48) << "MBtnDefault"
                                 << "Сброс настроек";
        QTest::newRow("restart") << "BCPServiceResetDUT" << QRect(8, 232, 560, 48) << "MBtnRestartDUT"
                                 << "Перезагрузка";
        // The panel is hidden but keeps its geometry. It ends at 286 + 152 = 438, and 8 pixels
        // more give 446, the place the profile panel moves to when this one is shown.
        QTest::newRow("analog") << "BCPServiceDAC" << QRect(8, 286, 560, 152) << "MBtnDAC_Save"
                                << "Записать";
        // Added below the five panels shown, where the hidden analog panel would be.
        QTest::newRow("profile save") << "BCPServiceProfile" << QRect(8, 288, 560, 48) << "MBtnProfileSave"
                                      << "Сохранить профиль";
        // Two buttons share the profile panel, so its geometry is listed twice and each row checks
        // that its own button is a child of that panel.
        QTest::newRow("profile apply") << "BCPServiceProfile" << QRect(8, 288, 560, 48) << "MBtnProfileApply"
                                       << "Применить профиль";
        QTest::newRow("passport") << "BCPServicePassport" << QRect(8, 344, 560, 48) << "MBtnPassport"
                                  << "Паспорт датчика";
        QTest::newRow("history") << "BCPServiceHistory" << QRect(8, 400, 560, 48) << "MBtnHistory"
                                 << "История обслуживания";
    }
    void panels() {
        QFETCH(QString, panel);
        QFETCH(QRect, geometry);
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QCOMPARE(m_rig.child<QWidget>(panel.toLatin1().constData())->geometry(), geometry);
        const auto *b = m_rig.child<TMyBCP>(button.toLatin1().constData());
        QCOMPARE(b->caption(), caption);
        QCOMPARE(b->parentWidget()->objectName(), panel);
    }

    // The texts the panel starts with are themselves a valid set: they are the first accepted row
    // of analogOutput_data(). Vdd takes at most four digits.
    void dacFieldsAtStart() {
        QCOMPARE(field("EdDAC_Vdd")->text(), QStringLiteral("5000"));
        QCOMPARE(field("EdDAC_VMin")->text(), QStringLiteral("500"));
        QCOMPARE(field("EdDAC_VMax")->text(), QStringLiteral("4500"));
        QCOMPARE(field("EdDAC_Vdd")->maxLength(), 4);
    }

    void passwordDialogsNeedASensor_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("change") << "MBtnPwdChange";
        QTest::newRow("reset") << "MBtnResetPwd";
    }
    void passwordDialogsNeedASensor() {
        QFETCH(QString, button);
        // Only the program's flag is cleared, the simulated sensor still answers. The refusal must
        // therefore come from the page's own check, before a modal dialog opens and holds the
        // test.
        m_rig.dut.Connected = false;
        m_rig.click(button.toLatin1().constData());
        QVERIFY(m_rig.statusIs(StatError, QStringLiteral("Отсутствует подключение к датчику")));
    }

    void buttonsOpenTheirDialogs() {
        const AppDialogs &dialogs = m_rig.window->Dialogs();
        // Checked first because the calls below use the dialogs as timer contexts and dereference
        // them.
        QVERIFY(dialogs.FPwdChange && dialogs.FMasterPwd && dialogs.FFWUpd);
        QVERIFY(opensModal("MBtnPwdChange", dialogs.FPwdChange));
        QVERIFY(opensModal("MBtnResetPwd", dialogs.FMasterPwd));
        // The firmware dialog must open without a connection too, unlike the two password dialogs,
        // which passwordDialogsNeedASensor() sees refused in this state.
        m_rig.dut.Connected = false;
        QVERIFY(opensModal("MBtnFwUpd", dialogs.FFWUpd));
    }

    void dialogsReachTheWindow() {
        // The dialogs know the page only through this interface. The test plays their part: a
        // message, the password and the return to the General page must all pass through the page
        // to the main window.
        auto *host = dynamic_cast<IServiceHost *>(m_rig.window->Page(PageService));
        QVERIFY(host);
        host->StatMsg(StatSuccess, QStringLiteral("через страницу"));
        QVERIFY(m_rig.statusIs(StatSuccess, QStringLiteral("через страницу")));
        host->SetSettingsPassword(QStringLiteral("4321"));
        QCOMPARE(host->SettingsPassword(), QStringLiteral("4321"));
        host->ReturnToGeneralPage();
        QCOMPARE(m_rig.window->CurrentPage(), PageGeneral);
    }

    void factoryResetCancelledSendsNothing() {
        // The rig answers the question instead of a user. The question is still recorded, so its
        // texts can be compared although nothing is shown.
        m_rig.dlg.answer = DlgCancelled;
        const uint64_t before = frames();
        m_rig.click("MBtnDefault");
        QCOMPARE(m_rig.dlg.calls.size(), 1);
        const DialogCall call = m_rig.dlg.calls.first();
        QCOMPARE(call.icon, 2);
        QCOMPARE(call.title, QStringLiteral("Сброс настроек"));
        QCOMPARE(call.text,
                 QStringLiteral("Настройки датчика будут сброшены до заводского состояния. Продолжить?"));
        QCOMPARE(call.flags, 6);
        QCOMPARE(call.cancelCaption, QStringLiteral("Отменить"));
        QCOMPARE(call.applyCaption, QStringLiteral("Сбросить"));
        QCOMPARE(frames(), before);
        QCOMPARE(m_rig.sensor(kAddress).baud, 57600u);
    }

    void factoryResetLeavesThePortAt19200() {
        // A filter time of 3 is neither the old value nor the factory's 15, so finding 15
        // afterwards proves the reset. No answer is set for the question: the rig's own default
        // lets it proceed.
        m_rig.changeSensor(kAddress, [](sim::SensorModel &s) { s.state().output.filterTime = 3; });
        m_rig.click("MBtnDefault");
        QVERIFY(m_rig.statusIs(StatSuccess, QStringLiteral("Сброс настроек - ОК!")));
        const sim::SensorState state = m_rig.sensor(kAddress);
        QCOMPARE(state.baud, 19200u);
        QCOMPARE(int(state.output.filterTime), 15);
        // After the reset the sensor talks at 19200 and no longer at 57600. The stored speed has
        // to follow, and Identify() succeeds only if the port was switched along with it.
        QCOMPARE(m_rig.dut.Speed, 19200u);
        QVERIFY(m_rig.dut.Identify());
    }

    void factoryResetRefused() {
        // The sensor now expects a password other than the one the program sends, which is how
        // these tests make it refuse a change. The unchanged baud rate shows that no reset took
        // place.
        m_rig.changeSensor(kAddress, [](sim::SensorModel &s) { s.state().password = {'9', '9', '9', '9'}; });
        m_rig.click("MBtnDefault");
        QVERIFY(m_rig.statusIs(StatError, QStringLiteral("Ошибка сброса настроек!")));
        QCOMPARE(m_rig.sensor(kAddress).baud, 57600u);
    }

    void restartWithoutQuestion() {
        m_rig.click("MBtnRestartDUT");
        QVERIFY(m_rig.statusIs(StatSuccess, QStringLiteral("Команда на перезагрузку отправлена")));
        QVERIFY(m_rig.dlg.calls.isEmpty());
    }

    void restartWithoutSensorSendsNothing() {
        // Clearing the flag has to stop the command before it reaches the bus, hence the frame
        // count as well as the message.
        m_rig.dut.Connected = false;
        const uint64_t before = frames();
        m_rig.click("MBtnRestartDUT");
        QVERIFY(m_rig.statusIs(StatError, QStringLiteral("Отсутствует подключение к датчику")));
        QCOMPARE(frames(), before);
    }

    void analogOutput_data() {
        QTest::addColumn<QString>("vdd");
        QTest::addColumn<QString>("vmin");
        QTest::addColumn<QString>("vmax");
        QTest::addColumn<bool>("accepted");
        // The rows fix the limits: Vdd from 4500 to 5500 inclusive, VMax below Vdd, and VMax at
        // least 1000 above VMin. The first row has a span of 4500 - 500 = 4000.
        QTest::newRow("initial values") << "5000"
                                        << "500"
                                        << "4500" << true;
        QTest::newRow("vdd 4500") << "4500"
                                  << "100"
                                  << "4400" << true;
        QTest::newRow("vdd 5500") << "5500"
                                  << "500"
                                  << "4500" << true;
        QTest::newRow("vdd 4499") << "4499"
                                  << "100"
                                  << "4400" << false;
        QTest::newRow("vdd 5501") << "5501"
                                  << "500"
                                  << "4500" << false;
        QTest::newRow("span 1000") << "5000"
                                   << "1000"
                                   << "2000" << true;
        // 2000 - 1001 = 999, one less than the smallest span, while the row before it has exactly
        // 1000 and passes.
        QTest::newRow("span 999") << "5000"
                                  << "1001"
                                  << "2000" << false;
        QTest::newRow("vmax = vdd") << "5000"
                                    << "500"
                                    << "5000" << false;
        QTest::newRow("vmin = vmax") << "5000"
                                     << "3000"
                                     << "3000" << false;
    }
    void analogOutput() {
        QFETCH(QString, vdd);
        QFETCH(QString, vmin);
        QFETCH(QString, vmax);
        QFETCH(bool, accepted);
        setDac(vdd, vmin, vmax);
        // The sensor counts its committed changes. An accepted save must raise the count by
        // exactly one although three values are written, and a refused one must leave it as it
        // was.
        const uint16_t changes = m_rig.sensor(kAddress).changeCount;
        m_rig.click("MBtnDAC_Save");
        const sim::SensorState state = m_rig.sensor(kAddress);
        if (accepted) {
            QVERIFY(m_rig.statusIs(StatSuccess, QStringLiteral("Параметры сохранены")));
            QCOMPARE(int(state.output.dacVdd), vdd.toInt());
            QCOMPARE(int(state.output.dacVMin), vmin.toInt());
            QCOMPARE(int(state.output.dacVMax), vmax.toInt());
            QCOMPARE(int(state.changeCount), changes + 1);
            QCOMPARE(dacMarks(), QList<bool>({false, false, false}));
        } else {
            QVERIFY(m_rig.statusIs(StatError, QStringLiteral("Ошибка параметра (параметров)")));
            QCOMPARE(int(state.changeCount), changes);
            // All three fields are marked because the limits tie them to each other, so the page
            // does not single one out. A field that holds no number is treated differently, see
            // the next test.
            QCOMPARE(dacMarks(), QList<bool>({true, true, true}));
        }
    }

    void analogOutputStopsAtTheFirstNonNumber_data() {
        QTest::addColumn<QString>("vdd");
        QTest::addColumn<QString>("vmin");
        QTest::addColumn<QString>("vmax");
        QTest::addColumn<QList<bool>>("marks");
        // Reading stops at the first field without a number, in the order Vdd, VMax, VMin. With
        // all three empty only Vdd is marked, and with the last two empty only VMax.
        QTest::newRow("empty vdd") << ""
                                   << ""
                                   << "" << QList<bool>({true, false, false});
        QTest::newRow("empty vmax") << "5000"
                                    << ""
                                    << "" << QList<bool>({false, true, false});
        QTest::newRow("empty vmin") << "5000"
                                    << ""
                                    << "4500" << QList<bool>({false, false, true});
    }
    void analogOutputStopsAtTheFirstNonNumber() {
        QFETCH(QString, vdd);
        QFETCH(QString, vmin);
        QFETCH(QString, vmax);
        QFETCH(QList<bool>, marks);
        setDac(vdd, vmin, vmax);
        const uint64_t before = frames();
        m_rig.click("MBtnDAC_Save");
        QVERIFY(m_rig.statusIs(StatError, QStringLiteral("Ошибка параметра (параметров)")));
        QCOMPARE(dacMarks(), marks);
        QCOMPARE(frames(), before);
    }

    void analogOutputRefusedBySensor() {
        // These values pass the page's own check, so the error that follows can only come from the
        // sensor refusing the write.
        setDac(QStringLiteral("5000"), QStringLiteral("500"), QStringLiteral("4500"));
        m_rig.changeSensor(kAddress, [](sim::SensorModel &s) { s.state().password = {'9', '9', '9', '9'}; });
        m_rig.click("MBtnDAC_Save");
        QVERIFY(m_rig.statusIs(StatError, QStringLiteral("Ошибка сохранения параметров")));
    }

    void keyPressClearsTheMark() {
        setDac(QStringLiteral("4000"), QStringLiteral("500"), QStringLiteral("4500"));
        m_rig.click("MBtnDAC_Save");
        QCOMPARE(dacMarks(), QList<bool>({true, true, true}));
        // Vdd already holds four digits, its maximum length, so the text cannot grow. It is the
        // key press itself that takes the mark off, and only from the field it went to.
        QTest::keyClick(field("EdDAC_Vdd"), Qt::Key_5);
        QCOMPARE(dacMarks(), QList<bool>({false, true, true}));
    }

    void documentPanelsGiveWayToTheAnalogPanel() {
        m_rig.child<QWidget>("BCPServiceDAC")->show();
        // The position is read straight after show() with no turn of the event loop between, so
        // the panels have to be moved while the analog panel is being shown. 286 + 152 + 8 gives
        // 446, and the next two follow in steps of 56.
        QCOMPARE(m_rig.child<QWidget>("BCPServiceProfile")->y(), 446);
        QCOMPARE(m_rig.child<QWidget>("BCPServicePassport")->y(), 502);
        QCOMPARE(m_rig.child<QWidget>("BCPServiceHistory")->y(), 558);
        QCOMPARE(m_rig.child<QWidget>("BCPServiceHistory")->isHidden(), !kHistory);
        QCOMPARE(page()->minimumHeight(), kHistory ? 614 : 558); // scrolled to, not cut off
        m_rig.child<QWidget>("BCPServiceDAC")->hide();
        QCOMPARE(m_rig.child<QWidget>("BCPServiceProfile")->y(), 288);
        QCOMPARE(m_rig.child<QWidget>("BCPServiceHistory")->y(), 400);
        // With the history the page needs 400 + 48 + 8 = 456. Without it the height stays at 446,
        // the bottom of the hidden analog panel plus 8, although the passport panel would be
        // content with 400.
        QCOMPARE(page()->minimumHeight(), kHistory ? 456 : 446);
    }

    void documentButtonsNeedASensor_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("profile save") << "MBtnProfileSave";
        QTest::newRow("profile apply") << "MBtnProfileApply";
        QTest::newRow("passport") << "MBtnPassport";
    }
    void documentButtonsNeedASensor() {
        QFETCH(QString, button);
        int asked = 0;
        useFiles(QString(), QString(), &asked);
        m_rig.dut.Connected = false;
        const uint64_t before = frames();
        m_rig.click(button.toLatin1().constData());
        QVERIFY(m_rig.statusIs(StatError, QStringLiteral("Отсутствует подключение к датчику")));
        // No question for a file name may come before the connection check, otherwise the user
        // would pick a file for nothing.
        QCOMPARE(asked, 0);
        QCOMPARE(frames(), before);
    }

    // The profile of sensor 3 saved and put into sensor 5 through the page, with the question first.
    void profileRoundTrip() {
        restartWithTwoSensors();
        // The name to save has no extension and the name to open has one, so the round trip works
        // only if the page adds .json itself.
        useFiles(m_rig.dirPath(QStringLiteral("tank")), m_rig.dirPath(QStringLiteral("tank.json")));
        m_rig.click("MBtnProfileSave");
        QVERIFY(m_rig.statusIs(StatSuccess, QStringLiteral("Профиль датчика сохранен")));
        QVERIFY(QFile::exists(m_rig.dirPath(QStringLiteral("tank.json")))); // the extension added

        selectSecondSensor();
        m_rig.click("MBtnProfileApply");
        QCOMPARE(m_rig.dlg.calls.size(), 1);
        const DialogCall call = m_rig.dlg.calls.first();
        QCOMPARE(call.title, QStringLiteral("Применить профиль"));
        // Only settings that differ are listed, old value first. The left side is what a fresh
        // sensor holds, the right side what setUpForATank() wrote; the serial number 4242 belongs
        // to the sensor and is not part of the profile's changes.
        QCOMPARE(
            call.text,
            QStringLiteral("В датчике будет изменено:\nИнтервал выдачи, с: 1 → 9\nФильтрация, с: 15 → 4\n"
                           "Частотный выход, Гц: 2000 → 1800\nРежим выдачи: не выдавать данные → "
                           "бинарный\nПодтяжка: выкл → вкл\nТарировочная таблица, строк: 0 → 6"));
        QCOMPARE(call.flags, 6);
        QVERIFY(m_rig.statusIs(StatSuccess, QStringLiteral("Профиль применен")));
        const sim::SensorState want = m_rig.sensor(kAddress);
        const sim::SensorState got = m_rig.sensor(kSecondAddress);
        QVERIFY(got.output == want.output);
        QCOMPARE(got.tableRows, want.tableRows);
        QVERIFY(got.table == want.table);
        QVERIFY(!m_rig.window->TransferBusy());
    }

    void profileApplyDeclinedWritesNothing() {
        restartWithTwoSensors();
        useFiles(m_rig.dirPath(QStringLiteral("tank.json")), m_rig.dirPath(QStringLiteral("tank.json")));
        m_rig.click("MBtnProfileSave");
        selectSecondSensor();
        const sim::SensorState before = m_rig.sensor(kSecondAddress);
        m_rig.dlg.answer = DlgCancelled;
        m_rig.click("MBtnProfileApply");
        QCOMPARE(m_rig.dlg.calls.size(), 1);
        const sim::SensorState after = m_rig.sensor(kSecondAddress);
        QVERIFY(after.output == before.output);
        // The staging area is compared too: a refused question must stop the page before the first
        // table block is sent, not merely before the commit.
        QVERIFY(after.staging == before.staging);
        QCOMPARE(after.changeCount, before.changeCount);
    }

    void badProfileSendsNothing() {
        const QString path = m_rig.dirPath(QStringLiteral("bad.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // This is valid JSON with the right format and version, but the settings lack a value. The
        // file is judged as a whole before the question and before any frame, so nothing is
        // applied in part.
        file.write(R"({"format": "orsa-sensor-profile", "version": 1, "settings": {"speed": 19200}})");
        file.close();
        useFiles(QString(), path);
        const uint64_t before = frames();
        m_rig.click("MBtnProfileApply");
        QVERIFY(m_rig.statusIs(StatError,
                               QStringLiteral("Ошибка в файле профиля: bad.json: нет значения «outMode»")));
        QVERIFY(m_rig.dlg.calls.isEmpty());
        QCOMPARE(frames(), before);
    }

    // Settings changed from this page reach the General page: it shows what the sensor holds, and a
    // save with nothing touched writes nothing back.
    void generalPageShowsSettingsChangedHere_data() {
        QTest::addColumn<QString>("operation");
        QTest::newRow("profile apply") << QStringLiteral("profile");
        QTest::newRow("factory reset") << QStringLiteral("reset");
        QTest::newRow("restart") << QStringLiteral("restart");
    }
    void generalPageShowsSettingsChangedHere() {
        QFETCH(QString, operation);
        // The General page shown once, so that its editors hold the settings as they were.
        m_rig.click("MBtnGeneral");
        m_rig.click("MBtnService");
        if (operation == QLatin1String("profile")) {
            // The profile starts from the settings the sensor holds now, and only the two fields
            // changed below differ. The speed goes from 57600 to 19200, so the General page's
            // speed box has something to show.
            SensorProfile profile = ProfileOf(m_rig.dut, {});
            profile.settings.speed = 19200;
            profile.settings.filterInterval = 7;
            const QString path = m_rig.dirPath(QStringLiteral("speed.json"));
            QVERIFY(SaveProfile(path, profile));
            useFiles(QString(), path);
            m_rig.click("MBtnProfileApply");
            QVERIFY(m_rig.statusIs(StatSuccess, QStringLiteral("Профиль применен")));
        } else if (operation == QLatin1String("reset")) {
            m_rig.click("MBtnDefault");
            QVERIFY(m_rig.statusIs(StatSuccess, QStringLiteral("Сброс настроек - ОК!")));
        } else {
            // The sensor comes back from its restart with a setting other than the one shown.
            m_rig.changeSensor(kAddress, [](sim::SensorModel &s) { s.state().output.filterTime = 7; });
            m_rig.click("MBtnRestartDUT");
            QVERIFY(m_rig.statusIs(StatSuccess, QStringLiteral("Команда на перезагрузку отправлена")));
        }
        // Taken after the operation, this is what the General page must display and what an
        // untouched save must leave alone, the change count included.
        const sim::SensorState changed = m_rig.sensor(kAddress);
        m_rig.click("MBtnGeneral");
        QCOMPARE(m_rig.child<QComboBox>("ComboComPortSpeed")->currentText(), QString::number(changed.baud));
        QCOMPARE(m_rig.child<QSpinBox>("BCTBAverageInterval")->value(), int(changed.output.filterTime));
        m_rig.click("MBtnParamSave");
        QVERIFY(m_rig.statusIs(StatInfo, QStringLiteral("Параметры не изменились")));
        const sim::SensorState after = m_rig.sensor(kAddress);
        QCOMPARE(after.baud, changed.baud);
        QVERIFY(after.output == changed.output);
        QCOMPARE(after.changeCount, changed.changeCount);
    }

    void passportPrintsTheSensor() {
        // The printed text is read back with an external tool, so the test is skipped where it is
        // not installed.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        m_rig.changeSensor(kAddress, [](sim::SensorModel &s) { setUpForATank(s, 40); });
        m_rig.child<QLineEdit>("EdPassVehicle")->setText(QStringLiteral("МАЗ 5440 В777ОР"));
        m_rig.child<QLineEdit>("EdPassEngineer")->setText(QStringLiteral("Сидоров"));
        std::optional<PrintedDocument> shown;
        // The viewer replaces the preview window and keeps a copy of the document. An empty
        // optional afterwards means that the page never got as far as showing one.
        page()->setDocumentViewer([&shown](QWidget *, const PrintedDocument &document) { shown = document; });
        m_rig.click("MBtnPassport");
        QVERIFY(shown);
        QCOMPARE(shown->title, QStringLiteral("Паспорт датчика уровня топлива"));
        // The serial number 4242 is padded with zeros to nine digits, both in the file name and in
        // the printed text.
        QCOMPARE(shown->pdfName, QStringLiteral("passport-000004242.pdf"));
        const QString pdf = m_rig.dirPath(shown->pdfName);
        QVERIFY(shown->savePdf(pdf));
        const QString text = pdfText(pdf);
        QVERIFY(text.contains(QStringLiteral("000004242")));
        QVERIFY(text.contains(QStringLiteral("МАЗ 5440 В777ОР")));
        QVERIFY(text.contains(QStringLiteral("Сидоров")));
        for (int i = 0; i < 40; ++i)
            QVERIFY2(orsa::testing::holdsTableRow(text, i + 1, 20 * i, 300 + 25 * i),
                     qPrintable(QString::number(i + 1)));
        QVERIFY(!m_rig.window->TransferBusy());
    }

    void checkAnalogOutputReadsUnsigned16Bit() {
        // 70000 wraps to 4464 as the sensor would receive it: a Vdd out of range all the same.
        const AnalogOutputCheck check =
            CheckAnalogOutput(QStringLiteral("70000"), QStringLiteral("4000"), QStringLiteral("500"));
        // No field is reported as a non-number: all three were read, and the refusal comes from
        // the limits, since 4464 is below 4500. The check is called directly because the Vdd
        // editor would cut the text to four digits.
        QCOMPARE(check.badField, -1);
        QCOMPARE(int(check.value.vdd), 70000 - 65536);
        QVERIFY(!check.valid);
    }
};

// Supplies main() with an application object and runs the private slots. The moc output has to be
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestServicePage)
#include "tst_service_page.moc"
