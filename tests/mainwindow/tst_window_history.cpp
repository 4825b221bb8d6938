// The service history as the window records it, end to end against a simulated sensor: each
// operation of the pages leaves one entry of its kind with its result and values; the engineer's
// name is asked once and kept; an entry that cannot be saved is told while the operation goes on;
// the history window filters, shows, exports and turns an entry into a profile.

#include "PageRig.h"
#include "codec/FirmwareFile.h"
#include "dialogs/UCalibFreqChange.h"
#include "dialogs/UEngineer.h"
#include "dialogs/UFwUpd.h"
#include "dialogs/UMasterPwd.h"
#include "dialogs/UMyMsgDlg.h"
#include "dialogs/UPwdChange.h"
#include "history/HistorySettings.h"
#include "history/HistoryStore.h"
#include "mainwindow/WindowHistory.h"
#include "mainwindow/logic/HistoryView.h"
#include "mainwindow/pages/HistoryWindow.h"
#include "mainwindow/pages/ServicePage.h"
#include "mainwindow/pages/TarirPage.h"
#include "print/ReportPreview.h"
#include "service/SensorProfile.h"
#include "tests/support/FirmwareImages.h"
#include "tests/support/TareTables.h"
#include "ui/MyBCP.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using namespace orsa;
using namespace orsa::testing;

namespace {

// Address of the simulated sensor at the start of each test; changeSensor() and sensor() find it
// by this number.
constexpr uint8_t kAddress = 3;
// Has to be the name the rig stores for the window, because entries are compared with it although
// no test here types it.
const QString kEngineer = QStringLiteral("Тест Инженер");

// What the test does in the window, one row of the table each.
enum class Step {
    Address,
    Settings,
    SettingsRefused,
    CalibrateEmpty,
    TareWrite,
    TareClear,
    FactoryReset,
    Restart,
    SerialNumber,
    Delta,
    ManualCalibration,
    UseTable,
    PasswordChange,
    MasterReset,
    ProfileApply,
};

} // namespace

// The tests act on the window as its user would, mostly through run(), then read back what reached
// the store through entries() or changes(). init() connects one simulated sensor with serial
// number 4242, the number the entries are expected to carry.
class TestWindowHistory : public QObject {
    Q_OBJECT

    PageRig m_rig;

    // Asked from the window at each call and not kept, because entryNotSavedIsTold() gives the
    // window another history and engineerAskedOnce() replaces the window itself.
    std::shared_ptr<HistoryStore> store() const { return m_rig.window->History()->Store(); }
    // A failed query gives an empty list, like a query that finds nothing; the warning in the
    // test's output tells the two apart.
    QList<HistoryEntry> entries(const HistoryFilter &filter = {}) const {
        const Loaded<QList<HistoryEntry>> found = store()->query(filter);
        if (!found)
            qWarning() << "query" << found.error;
        return found ? *found : QList<HistoryEntry>{};
    }
    // The entries of the operations the test made: the day's snapshot of the selection left out.
    QList<HistoryEntry> changes() const {
        // Tests that count entries use this list, since the snapshot is written without any step
        // of theirs and would make each count one too high.
        QList<HistoryEntry> all = entries();
        all.removeIf([](const HistoryEntry &e) { return e.change.operation == ChangeOperation::Snapshot; });
        return all;
    }
    // Carries out one step. Steps on a page first open that page, so they can be run in any order
    // and repeated; the others fill in a dialog the window owns. The checks inside return from
    // run() only, so a caller goes on after one fails.
    void run(Step step) {
        switch (step) {
        case Step::Address:
            m_rig.click("MBtnGeneral");
            // Any address other than kAddress would do; the entry is expected to list this 9 as
            // the value after.
            m_rig.child<QSpinBox>("BCTBDUTAddr")->setValue(9);
            m_rig.click("MBtnNewAddr");
            break;
        case Step::Settings:
        // Both steps share one path, so the wrong password is the only difference between a write
        // that is done and one that is refused.
        case Step::SettingsRefused:
            m_rig.click("MBtnGeneral");
            if (step == Step::SettingsRefused)
                m_rig.child<QLineEdit>("EdDUTPwd")->setText(QStringLiteral("9999"));
            // Two settings are changed before the one press of the save button.
            // settingsWriteIsOneEntry() relies on it: "filter" and "outMode" have to end up in the
            // same entry.
            m_rig.child<QSpinBox>("BCTBAverageInterval")->setValue(7);
            m_rig.child<QComboBox>("ComboOutMode")->setCurrentIndex(1);
            m_rig.click("MBtnParamSave");
            break;
        case Step::CalibrateEmpty:
            m_rig.click("MBtnCalib");
            m_rig.click("MBtnCalibEmpty");
            break;
        case Step::TareWrite:
            m_rig.click("MBtnTarir");
            // The table is put into the page directly, in place of typing its rows. Three rows are
            // expected back from the history, the last one with the value 1800.
            dynamic_cast<TTarirPage *>(m_rig.window->Page(PageTarir))
                ->SetTable(testing::tableOf({"0:30", "100:900", "200:1800"}));
            m_rig.click("MBtnTarTblWrite");
            break;
        case Step::TareClear:
            m_rig.click("MBtnTarir");
            m_rig.click("MBtnClearTarTblDUT");
            break;
        case Step::FactoryReset:
            m_rig.click("MBtnService");
            m_rig.click("MBtnDefault");
            break;
        case Step::Restart:
            m_rig.click("MBtnService");
            m_rig.click("MBtnRestartDUT");
            break;
        case Step::SerialNumber:
            m_rig.click("MBtnConfig");
            // The sensor becomes 777, but the entry is still expected under 4242, the number it
            // had when the change was made.
            m_rig.child<QLineEdit>("EdNewSN")->setText(QStringLiteral("777"));
            m_rig.click("MBtnNewSN");
            break;
        case Step::Delta:
            m_rig.click("MBtnConfig");
            m_rig.child<QLineEdit>("EdNewDeltaStab")->setText(QStringLiteral("250"));
            m_rig.click("MBtnNewDeltaStab");
            break;
        case Step::ManualCalibration: {
            // A sensor not calibrated yet takes any frequency for its empty point.
            m_rig.changeSensor(kAddress, [](sim::SensorModel &s) { s.state().calibState = 0; });
            TFCalibFreqChange *dialog = m_rig.window->Dialogs().FCalibFreqChange;
            // Mode 0 is the empty point: the entry is expected to list "freqEmpty" with 31000
            // after it.
            dialog->setMode(0);
            testing::childOf<QLineEdit>(dialog, "EdNewFreq")->setText(QStringLiteral("31000"));
            // Nothing here shows the dialog, so its button's signal is emitted directly, where a
            // mouse click would need a visible button.
            emit testing::childOf<TMyBCP>(dialog, "MBtnChange")->clicked();
            break;
        }
        case Step::UseTable:
            m_rig.click("MBtnTarir");
            // The entry has to read "useTable" with 1 after it, so this click must turn the box
            // on, not off.
            m_rig.click("ChBoxUseTarTbl");
            break;
        case Step::PasswordChange: {
            TFPwdChange *dialog = m_rig.window->Dialogs().FPwdChange;
            // The current password has to be the one the simulated sensor holds, or the result
            // could not be Done. The new one is typed twice, as the dialog has a field to confirm
            // it.
            testing::childOf<QLineEdit>(dialog, "EdCurPwd")->setText(QStringLiteral("0000"));
            testing::childOf<QLineEdit>(dialog, "EdNewPwd")->setText(QStringLiteral("4321"));
            testing::childOf<QLineEdit>(dialog, "EdNewPwdConform")->setText(QStringLiteral("4321"));
            emit testing::childOf<TMyBCP>(dialog, "MBtnChange")->clicked();
            break;
        }
        case Step::MasterReset: {
            TFMasterPwd *dialog = m_rig.window->Dialogs().FMasterPwd;
            testing::childOf<QLineEdit>(dialog, "EdMasterPwd")->setText(QStringLiteral("1234"));
            emit testing::childOf<TMyBCP>(dialog, "MBtnChange")->clicked();
            break;
        }
        case Step::ProfileApply: {
            // A profile of this sensor with a longer averaging time and no table.
            SensorProfile profile = ProfileOf(m_rig.dut, {});
            // Has to differ from the averaging time the sensor holds, so that applying the profile
            // changes something and the entry lists "filter" with 9 after it.
            profile.settings.filterInterval = 9;
            const QString path = m_rig.dirPath(QStringLiteral("tank.json"));
            QVERIFY(SaveProfile(path, profile));
            TareFileChooser chooser;
            // Stands in for the file dialog, which would otherwise wait for a user. The path is
            // captured by value, so the function stays usable after this block has ended.
            chooser.open = [path](QWidget *, const QString &, const QString &, QString *) { return path; };
            m_rig.click("MBtnService");
            // The chooser must be in place before the apply button is clicked, since that click
            // asks for the file.
            dynamic_cast<TServicePage *>(m_rig.window->Page(PageService))->setFileChooser(chooser);
            m_rig.click("MBtnProfileApply");
            break;
        }
        }
    }
    // The window belongs to the Service page and can be reached there whether or not it is shown.
    THistoryWindow *historyWindow() const {
        return dynamic_cast<TServicePage *>(m_rig.window->Page(PageService))->historyWindow();
    }

private slots:
    void init() {
        AppOptions options;
        options.service = true; // the technological page too
        QVERIFY(m_rig.start({{kAddress, 115200}}, options));
        // The rig's message dialog gives this answer to whatever the program asks, so no step
        // waits for a user.
        m_rig.dlg.answer = DlgApplied;
        QVERIFY(m_rig.window->History());
        // Checked here because the store is empty when the history's file could not be opened, and
        // the tests call query() on it without a check.
        QVERIFY2(store(), "the history did not open");
        m_rig.changeSensor(kAddress, [](sim::SensorModel &s) { s.state().serialNumber = 4242; });
        // Changing the simulator alone leaves the program's sensor object with the number it read
        // earlier. This read brings 4242 into it, from where the entries get their serial number.
        QVERIFY(m_rig.dut.ReadSerialNumber());
    }
    void cleanup() { m_rig.stop(); }

    void operationsLeaveTheirEntry_data() {
        // The enums travel through the table as int and are cast back in the test, which spares
        // registering them as meta types.
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("key"); // a value the entry lists, empty when none
        QTest::addColumn<QString>("after");
        // Rows that leave out the key have only their operation and result checked, besides what
        // all entries share.
        const auto row = [](const char *name, Step step, ChangeOperation operation, ChangeResult result,
                            const QString &key = {}, const QString &after = {}) {
            QTest::newRow(name) << int(step) << int(operation) << int(result) << key << after;
        };
        row("address", Step::Address, ChangeOperation::Address, ChangeResult::Done, "address", "9");
        row("settings", Step::Settings, ChangeOperation::Settings, ChangeResult::Done, "filter", "7");
        // A refused write leaves an entry as well: the history records attempts, not only changes
        // that reached the sensor.
        row("settings, wrong password", Step::SettingsRefused, ChangeOperation::Settings,
            ChangeResult::Refused);
        row("calibration", Step::CalibrateEmpty, ChangeOperation::Calibration, ChangeResult::Done,
            "calibration", "empty");
        row("tare write", Step::TareWrite, ChangeOperation::TareWrite, ChangeResult::Done);
        row("tare clear", Step::TareClear, ChangeOperation::TareClear, ChangeResult::Done);
        row("factory reset", Step::FactoryReset, ChangeOperation::FactoryReset, ChangeResult::Done);
        row("restart", Step::Restart, ChangeOperation::Restart, ChangeResult::Done);
        row("serial number", Step::SerialNumber, ChangeOperation::SerialNumber, ChangeResult::Done,
            "serialNumber", "777");
        row("delta", Step::Delta, ChangeOperation::Delta, ChangeResult::Done, "delta", "250");
        row("manual calibration", Step::ManualCalibration, ChangeOperation::ManualCalibration,
            ChangeResult::Done, "freqEmpty", "31000");
        row("use table", Step::UseTable, ChangeOperation::TareUse, ChangeResult::Done, "useTable", "1");
        // The key says that the password was changed, while the value after it is expected to be
        // empty: the new password itself must not get into the history.
        row("password change", Step::PasswordChange, ChangeOperation::PasswordChange, ChangeResult::Done,
            "password", "");
        row("master reset", Step::MasterReset, ChangeOperation::MasterReset, ChangeResult::Done);
        row("profile apply", Step::ProfileApply, ChangeOperation::ProfileApply, ChangeResult::Done, "filter",
            "9");
    }
    void operationsLeaveTheirEntry() {
        QFETCH(int, step);
        QFETCH(int, operation);
        QFETCH(int, result);
        QFETCH(QString, key);
        QFETCH(QString, after);
        run(Step(step));
        const QList<HistoryEntry> made = changes();
        // Exactly one entry is expected, also for a step such as a table write that sends the
        // sensor more than one value.
        QCOMPARE(made.size(), 1);
        const HistoryEntry &entry = made.first();
        QCOMPARE(int(entry.change.operation), operation);
        QCOMPARE(int(entry.change.result), result);
        QCOMPARE(entry.engineer, kEngineer);
        QCOMPARE(entry.program, QStringLiteral("orsa-configurator"));
        // Holds for the serial number row too, where the sensor has become 777 by now.
        QCOMPARE(entry.serialNumber, 4242u);
        QCOMPARE(entry.port, m_rig.dut.PortName);
        if (!key.isEmpty()) {
            // The entry may list other values besides this one, so the key is searched for and its
            // position does not matter.
            const auto found = std::find_if(entry.change.changes.begin(), entry.change.changes.end(),
                                            [&](const ValueChange &c) { return c.key == key; });
            QVERIFY2(found != entry.change.changes.end(), qPrintable(key));
            QCOMPARE(found->after, after);
        }
        if (Step(step) == Step::TareWrite) {
            QVERIFY(entry.change.hasTable);
            QCOMPARE(entry.change.table.size(), 3);
            QCOMPARE(entry.change.table[2].Value, uint16_t(1800));
        }
        // A cleared table is recorded as a table without rows. The flag keeps it apart from
        // entries that have nothing to do with tables, whose list is empty as well.
        if (Step(step) == Step::TareClear)
            QVERIFY(entry.change.hasTable && entry.change.table.isEmpty());
    }

    // The firmware dialog's update, whatever its end, leaves one entry naming the file sent (its
    // name, size and digest) and the version before and after.
    void firmwareUpdateIsRecorded_data() {
        QTest::addColumn<QString>("fault"); // what the simulated bootloader does wrong
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("updated"); // the version after is the file's
        QTest::newRow("done") << QString() << int(ChangeResult::Done) << true;
        QTest::newRow("no bootloader") << "silent" << int(ChangeResult::Failed) << false;
        // Part of the file has been sent when the refusal comes, hence Partial and not Failed. The
        // version after stays empty in both cases.
        QTest::newRow("third block refused") << "refuse" << int(ChangeResult::Partial) << false;
    }
    void firmwareUpdateIsRecorded() {
        QFETCH(QString, fault);
        QFETCH(int, result);
        QFETCH(bool, updated);
        // The fault is set before the dialog starts sending. With no fault named, neither branch
        // applies and the update runs to its end.
        if (fault == u"silent")
            m_rig.changeSensor(kAddress, [](sim::SensorModel &s) { s.ignore(0x40); });
        else if (fault == u"refuse")
            m_rig.changeSensor(kAddress, [](sim::SensorModel &s) { s.refuse(0x41, 1, 2); });
        // The bytes are kept for the whole test, since the entry's size, digest and new version
        // are all compared with values worked out from them.
        const QByteArray image = testing::patternFirmwareFile(70, 13, 3);
        const QString path = m_rig.dirPath(QStringLiteral("orsa-new.bin"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(image) == image.size());
        // Closing writes out what QFile still holds in its buffer; the dialog reads the file by
        // its path and needs all of it.
        file.close();
        QVERIFY(m_rig.dut.Identify());
        // Copied before the update, which may change the version in the sensor object. The check
        // below makes sure the later comparison is not between two empty strings.
        const QString before = m_rig.dut.FwVersion;
        QVERIFY(!before.isEmpty());
        TFFWUpd *dialog = m_rig.window->Dialogs().FFWUpd;
        dialog->setFileChooser([path](QWidget *, const QString &) { return path; });
        emit testing::childOf<TMyBCP>(dialog, "MBtnOpenFile")->clicked();
        // Shows that the file was read and accepted; otherwise a failed load could pass for a
        // failed update.
        QCOMPARE(dialog->loadedBlocks(), 69);
        // The dialog tells its end in the program's own message dialog: answered as it shows.
        TFMyMsgDlg *message = m_rig.window->Dialogs().FMyMsgDlg;
        QVERIFY(message);
        int told = 0;
        // The click on the update button returns only after the update has ended and its message
        // has been closed. The timer fires in the event loops running meanwhile and presses the
        // message's button for the user.
        QTimer answering;
        connect(&answering, &QTimer::timeout, message, [&] {
            // Until the message is on screen a tick does nothing; the next one comes 10 ms later.
            if (!message->isVisible())
                return;
            ++told;
            testing::clickIn(message, "BtnApply");
        });
        answering.start(10);
        emit testing::childOf<TMyBCP>(dialog, "MBtnFwUpd")->clicked();
        answering.stop();
        QVERIFY(!dialog->updating());
        // One message tells the end of the update, whether it was done, failed or stopped half
        // way.
        QCOMPARE(told, 1);
        const QList<HistoryEntry> made = changes();
        QCOMPARE(made.size(), 1);
        const HistoryEntry &entry = made.first();
        QCOMPARE(int(entry.change.operation), int(ChangeOperation::Firmware));
        QCOMPARE(int(entry.change.result), result);
        QCOMPARE(entry.engineer, kEngineer);
        QCOMPARE(entry.serialNumber, 4242u);
        // The optional has to be checked before it is dereferenced below.
        QVERIFY(entry.change.firmware.has_value());
        const FirmwareChange &firmware = *entry.change.firmware;
        // The name alone is recorded, without the folder the file was chosen from.
        QCOMPARE(firmware.fileName, QStringLiteral("orsa-new.bin"));
        QCOMPARE(firmware.size, image.size());
        QCOMPARE(firmware.sha256, QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex());
        QCOMPARE(firmware.versionBefore, before);
        // After an update that was not completed the version after is empty; it does not repeat
        // the version before.
        QCOMPARE(firmware.versionAfter, updated ? LoadFirmwareFile(image)->versionText() : QString());
    }

    // Several setting steps of one press are one entry with each value before and after.
    void settingsWriteIsOneEntry() {
        // Gives the filter a known value, 4, that differs from the 7 which Step::Settings writes,
        // so the write is a real change.
        m_rig.changeSensor(kAddress, [](sim::SensorModel &s) { s.state().output.filterTime = 4; });
        // Reads the sensor again, so that the program knows the 4 before it writes.
        QVERIFY(m_rig.dut.Identify());
        run(Step::Settings);
        const QList<HistoryEntry> made = changes();
        QCOMPARE(made.size(), 1);
        QStringList keys;
        for (const ValueChange &c : made.first().change.changes)
            keys << c.key;
        QVERIFY2(keys.contains(QStringLiteral("filter")) && keys.contains(QStringLiteral("outMode")),
                 qPrintable(keys.join(QLatin1Char(' '))));
    }

    // The vehicle and tank typed for the passport are what the entries carry, and find them.
    void installationFromThePassportFields() {
        m_rig.click("MBtnService");
        m_rig.child<QLineEdit>("EdPassVehicle")->setText(QStringLiteral("КамАЗ А123ВС"));
        m_rig.child<QLineEdit>("EdPassTank")->setText(QStringLiteral("бак 2"));
        run(Step::Restart);
        HistoryFilter filter;
        // Typed in lower case and only in part: it has to find "КамАЗ А123ВС", so the filter
        // ignores case, in Cyrillic too, and matches inside the text.
        filter.vehicle = QStringLiteral("а123");
        const QList<HistoryEntry> found = entries(filter);
        // No count is checked here, because entries() also returns the day's snapshot if it
        // matches.
        QVERIFY(!found.isEmpty());
        QCOMPARE(found.first().tank, QStringLiteral("бак 2"));
    }

    // Without a stored name the first change asks once; the answer is kept in Form.ini.
    void engineerAskedOnce_data() {
        QTest::addColumn<QString>("answer"); // "-" skips
        QTest::addColumn<QString>("stored");
        QTest::newRow("named") << "Сидоров"
                               << "Сидоров";
        QTest::newRow("skipped") << "-"
                                 << "";
        // Spaces alone count as no name, so an empty one is stored.
        QTest::newRow("blank") << "   "
                               << "";
    }
    void engineerAskedOnce() {
        QFETCH(QString, answer);
        QFETCH(QString, stored);
        // init() has already started a rig in service mode; this test starts another one with the
        // default options.
        m_rig.stop();
        QVERIFY(m_rig.start({{kAddress, 115200}}));
        // A fresh start without the fixture's name.
        m_rig.window.reset();
        // The old window is gone before the group is removed, and the temporary QSettings writes
        // the file as it is destroyed at the end of this statement. The window created next
        // therefore reads Form.ini without a name.
        QSettings(QString::fromLatin1(kFormIniName), QSettings::IniFormat).remove(QStringLiteral("History"));
        m_rig.window = CreateAppWindows(m_rig.dut, {}, QString::fromLatin1(kFormIniName));
        // The new window knows nothing of the rig's message dialog; it has to be set again, or the
        // program's own would wait for a user.
        m_rig.window->SetMsgDlg(&m_rig.dlg);
        m_rig.window->show();
        TFEngineer *dialog = m_rig.window->Dialogs().FEngineer;
        QVERIFY(dialog);
        int asked = 0;
        // Called on each tick of the timer, it acts only while the dialog is on screen, so `asked`
        // counts how often the question was put.
        const std::function<void()> reply = [&] {
            if (!dialog->isVisible())
                return;
            ++asked;
            if (answer == QLatin1String("-")) {
                testing::clickIn(dialog, "MBtnEngineerCancel");
            } else {
                testing::childOf<QLineEdit>(dialog, "EdEngineer")->setText(answer);
                testing::clickIn(dialog, "MBtnEngineerOk");
            }
        };
        QTimer answering;
        connect(&answering, &QTimer::timeout, &answering, reply);
        // Has to run before the first step: the dialog opens inside run() and waits there, and
        // only the timer can answer it.
        answering.start(20);
        run(Step::Restart);
        // The second operation shows that the question is not repeated, not even after it was
        // skipped and no name was stored.
        run(Step::Restart);
        answering.stop();
        QCOMPARE(asked, 1);
        QCOMPARE(LoadHistorySettings(QString::fromLatin1(kFormIniName)).engineer, stored);
        const QList<HistoryEntry> made = changes();
        QCOMPARE(made.size(), 2);
        // The first entry carries the answer as well, so it is completed after the question and
        // not before it.
        for (const HistoryEntry &entry : made)
            QCOMPARE(entry.engineer, stored);
    }

    // An entry that cannot be saved is told; the operation itself has been done. The history may
    // have no file at all, or its file may be held by another program for longer than a writer waits.
    void entryNotSavedIsTold_data() {
        QTest::addColumn<QString>("cause");
        QTest::newRow("data folder cannot be written") << "blocked";
        QTest::newRow("file locked by another program") << "locked";
    }
    void entryNotSavedIsTold() {
        QFETCH(QString, cause);
        // Declared outside the branch because the lock has to last through the settings step
        // below. If a check fails earlier, the destructor ends the process.
        QProcess locker;
        if (cause == u"blocked") {
            // The window lets go of the history opened in init() before another one is opened for
            // it.
            m_rig.window->SetHistory(nullptr);
            // The user's data folder cannot be written: the history has no file to keep entries in.
            const QString blocked = m_rig.dirPath(QStringLiteral("blocked"));
            QFile file(blocked);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            // The data folder now points to a plain file. No directory can be created below a
            // file, so the history finds no place for its own.
            qputenv("XDG_DATA_HOME", QFile::encodeName(blocked));
            m_rig.window->SetHistory(OpenWindowHistory(*m_rig.window, QString::fromLatin1(kFormIniName)));
        } else {
            // The helper is taken from the build tree, so ORSA_BUILD_DIR has to be set for this
            // row. It gets the path of the very file the window writes to.
            locker.start(qEnvironmentVariable("ORSA_BUILD_DIR") +
                             QStringLiteral("/tests/history/history_writer"),
                         {DefaultHistoryPath(), QStringLiteral("lock")});
            QVERIFY(locker.waitForStarted());
            QVERIFY(locker.waitForReadyRead(30000));
            // The helper's line is awaited so that the file is surely held before the program
            // tries to write to it.
            QCOMPARE(locker.readLine().trimmed(), QByteArray("locked"));
        }
        // Messages shown earlier are counted first; only those added by this step matter.
        const int before = int(m_rig.dlg.calls.size());
        run(Step::Settings);
        // The "blocked" row never starts the helper, so its state is NotRunning and this part is
        // skipped. Closing the helper's input tells it to let go of the file and end.
        if (locker.state() != QProcess::NotRunning) {
            locker.closeWriteChannel();
            QVERIFY(locker.waitForFinished(30000));
            QCOMPARE(locker.exitCode(), 0);
        }
        // Read from the simulated sensor itself: the 7 has arrived there although its entry was
        // not saved.
        QCOMPARE(int(m_rig.sensor(kAddress).output.filterTime), 7);
        QVERIFY(m_rig.statusIs(StatSuccess, QStringLiteral("Параметры сохранены")));
        // One message and no more: a lost entry is told once, and the status line still reports
        // success.
        QCOMPARE(int(m_rig.dlg.calls.size()), before + 1);
        QVERIFY2(m_rig.dlg.calls.last().text.startsWith(
                     QStringLiteral("Запись истории обслуживания не сохранена")),
                 qPrintable(m_rig.dlg.calls.last().text));
        if (cause == u"locked") {
            // Free again, the history takes the next entry: the file was neither moved nor lost.
            QVERIFY(changes().isEmpty());
            // The restart may put questions of its own, so the messages from here on are checked
            // by their text and not by their number.
            const int told = int(m_rig.dlg.calls.size());
            run(Step::Restart);
            QCOMPARE(changes().size(), 1);
            for (int i = told; i < int(m_rig.dlg.calls.size()); ++i)
                QVERIFY2(!m_rig.dlg.calls[i].text.startsWith(QStringLiteral("Запись истории")),
                         qPrintable(m_rig.dlg.calls[i].text));
        }
    }

    // The Service page opens the window on the sensor at hand's entries; Esc closes it.
    void openedFromTheServicePage() {
        run(Step::Restart);
        THistoryWindow *window = historyWindow();
        bool shown = false;
        QString serial;
        int rows = -1;
        // Queued before the click, because the click does not return until the history window is
        // closed. The lambda runs in that window's event loop, notes what it shows and closes it
        // with Esc.
        QTimer::singleShot(0, window, [&] {
            shown = window->isVisible();
            serial = testing::childOf<QLineEdit>(window, "EdHistSerial")->text();
            rows = window->model()->rowCount();
            QTest::keyClick(window, Qt::Key_Escape);
        });
        m_rig.click("MBtnHistory");
        // Stays false if the lambda never found the window on screen; `rows` would then still be
        // -1.
        QVERIFY(shown);
        QVERIFY(!window->isVisible());
        QCOMPARE(serial, QStringLiteral("4242"));
        QVERIFY(rows >= 1);
    }

    // As a user first sees it: every column of the entries there in view without scrolling sideways,
    // and a table that finds nothing says so.
    void historyWindowAsFirstSeen() {
        // The vehicle and tank are filled in so that their columns have text to show when the
        // width is judged.
        m_rig.click("MBtnService");
        m_rig.child<QLineEdit>("EdPassVehicle")->setText(QStringLiteral("КамАЗ А123ВС"));
        m_rig.child<QLineEdit>("EdPassTank")->setText(QStringLiteral("бак 2"));
        run(Step::TareWrite);
        run(Step::Settings);
        THistoryWindow *window = historyWindow();
        window->setStore(store());
        // Shown directly and not through the page's button, whose click would hold the test until
        // the window is closed.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *table = testing::childOf<QTableView>(window, "TblHistory");
        // The table write, the settings write and the day's snapshot make three.
        QVERIFY(window->model()->rowCount() >= 3);
        // A maximum of 0 means that there is nothing to scroll to: all columns fit the width.
        QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
        auto *detail = testing::childOf<QPlainTextEdit>(window, "MemoHistDetail");
        // The hint belongs to an empty result, so with entries in the table it has to be blank.
        QCOMPARE(detail->placeholderText(), QString());
        // Each filter field's clear button is named for a screen reader.
        for (const char *name : {"EdHistSerial", "EdHistVehicle", "EdHistTank", "EdHistEngineer"}) {
            const QList<QToolButton *> clear =
                testing::childOf<QLineEdit>(window, name)->findChildren<QToolButton *>();
            QVERIFY2(!clear.isEmpty(), name);
            for (const QToolButton *button : clear)
                QVERIFY2(button->accessibleName().startsWith(QStringLiteral("Очистить поле")), name);
        }
        // A range without a bound opens its calendar at this month, not at the dash's date.
        auto *since = testing::childOf<QDateEdit>(window, "DateHistSince");
        QCOMPARE(since->text(), QStringLiteral("—"));
        // The calendar opens from the field's arrow, at its right end.
        QTest::mouseClick(since, Qt::LeftButton, {}, QPoint(since->width() - 4, since->height() / 2));
        QCalendarWidget *calendar = since->calendarWidget();
        QTRY_VERIFY(calendar->isVisible());
        QCOMPARE(calendar->yearShown(), QDate::currentDate().year());
        QCOMPARE(calendar->monthShown(), QDate::currentDate().month());
        QTest::keyClick(calendar, Qt::Key_Escape);
        QTRY_VERIFY(!calendar->isVisible());
        // Looking at the calendar and leaving it with Esc sets no bound: the field still shows the
        // dash.
        QCOMPARE(since->text(), QStringLiteral("—"));
        // A date typed into the range reads as the table's times do in this language.
        since->setDate(QDate(2019, 3, 5));
        QCOMPARE(since->text(), QStringLiteral("05.03.2019"));
        // The date lies well before the entries made just now, so this bound filters none of them
        // out.
        QVERIFY(window->model()->rowCount() >= 3);
        // The entries belong to 4242, which this number does not match, so the table becomes empty
        // and the hint appears.
        testing::childOf<QLineEdit>(window, "EdHistSerial")->setText(QStringLiteral("1"));
        QCOMPARE(window->model()->rowCount(), 0);
        QCOMPARE(detail->placeholderText(), QStringLiteral("Записей, отвечающих условиям, нет"));
        window->hide();
    }

    // The history window: the current sensor's entries, filtered, in detail, exported, as a profile.
    void historyWindowReadsTheHistory() {
        // The table write goes first and the address second, because the order of the rows is
        // checked below.
        run(Step::TareWrite);
        run(Step::Address);
        THistoryWindow *window = historyWindow();
        QVERIFY(window);
        window->setStore(store());
        window->refresh();
        const int all = window->model()->rowCount();
        // Two steps were run, but the snapshot of the selection may be listed too, so only a lower
        // limit is checked.
        QVERIFY(all >= 2);
        // Newest first: the address, then the table.
        QCOMPARE(window->model()->entryAt(0)->change.operation, ChangeOperation::Address);
        // An entry is selected without any click; the detail, the profile and the passport are
        // made from the current one.
        QVERIFY(window->currentEntry());
        auto *operation = testing::childOf<QComboBox>(window, "ComboHistOperation");
        // The item is looked up by the operation it stands for, not by its place or its text, so a
        // reordered or translated list does not matter.
        operation->setCurrentIndex(operation->findData(int(ChangeOperation::TareWrite)));
        QCOMPARE(window->model()->rowCount(), 1);
        const QString detail = testing::childOf<QPlainTextEdit>(window, "MemoHistDetail")->toPlainText();
        QVERIFY2(detail.contains(QStringLiteral("Тарировочная таблица, строк: 3")), qPrintable(detail));
        // This test never shows the window, so isVisible() would be false in any case. isHidden()
        // tells whether the chart itself has been put away.
        QVERIFY(!testing::childOf<QWidget>(window, "ChartHistTable")->isHidden());
        auto *serial = testing::childOf<QLineEdit>(window, "EdHistSerial");
        // Not a number, so the field is marked. The 1 after it is valid but belongs to no entry,
        // and 4242 brings the table write back for the export.
        serial->setText(QStringLiteral("12x"));
        QVERIFY(isMarkedRefused(serial));
        serial->setText(QStringLiteral("1"));
        QCOMPARE(window->model()->rowCount(), 0);
        serial->setText(QStringLiteral("4242"));
        QCOMPARE(window->model()->rowCount(), 1);

        // Both names are given without an extension; the window is expected to add ".csv" and
        // ".json" itself.
        const QString csv = m_rig.dirPath(QStringLiteral("history"));
        const QString profile = m_rig.dirPath(QStringLiteral("replacement"));
        TareFileChooser chooser;
        QString next = csv;
        // Captures `next` by reference, so assigning to it later sends the second save to another
        // file without setting a new chooser.
        chooser.save = [&](QWidget *, const QString &, const QString &, QString *) { return next; };
        window->setFileChooser(chooser);
        testing::clickIn(window, "MBtnHistExport");
        QFile exported(csv + QStringLiteral(".csv"));
        QVERIFY(exported.open(QIODevice::ReadOnly));
        // trimmed() drops the line break at the end, which split() would otherwise turn into an
        // empty third item.
        const QList<QByteArray> lines = exported.readAll().trimmed().split('\n');
        QCOMPARE(lines.size(), 2); // the header and the one entry shown
        next = profile;
        testing::clickIn(window, "MBtnHistProfile");
        const Loaded<SensorProfile> saved = LoadProfile(profile + QStringLiteral(".json"));
        QVERIFY2(saved, qPrintable(saved.error));
        // The filter still leaves the table write as the only entry, so the profile has to hold
        // its three rows.
        QCOMPARE(saved->table.size(), 3);
        QCOMPARE(saved->serialNumber, 4242u);
        bool shown = false;
        // Takes the place of the preview and must be set before the click. The flag becomes true
        // only if the viewer was called with a document whose file name contains the serial
        // number.
        window->setDocumentViewer([&](QWidget *, const PrintedDocument &document) {
            shown = document.pdfName.contains(QStringLiteral("4242"));
        });
        testing::clickIn(window, "MBtnHistPassport");
        QVERIFY(shown);
    }
};

QTEST_MAIN(TestWindowHistory)
#include "tst_window_history.moc"
