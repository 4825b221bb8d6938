// One engineer's session with the whole program, in order, against one simulated sensor on a
// pseudo-terminal: search and select, read the General page, check the password, write settings
// with a new line speed, calibrate both tanks, build a tare table while the tank fills, write it,
// read it back, export and re-import it, find every change in the sensor's log under this PC's
// identifier, change and master-reset the password, update the firmware, reset to factory
// settings; at the end the sensor holds exactly what the engineer did.
//
// The steps share one window and one sensor; once a step fails the later ones are skipped, since
// each needs what the ones before it did.

#include "ScenarioSupport.h"

#include "catalog/uresstr.h"
#include "codec/LevelCalc.h"
#include "codec/SensorDefaults.h"
#include "dialogs/UDevSel.h"
#include "dialogs/UFwUpd.h"
#include "dialogs/UMasterPwd.h"
#include "dialogs/UPwdChange.h"
#include "mainwindow/pages/CalibroView.h"
#include "mainwindow/pages/GeneralView.h"
#include "mainwindow/pages/LogPage.h"
#include "mainwindow/pages/TarirPage.h"
#include "prototext/ProtocolTexts.h"
#include "tare/TareTable.h"
#include "ui/MyChBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

using namespace orsa;
using namespace orsa::scenario;
using orsa::testing::PageRig;

namespace {

// Plays a whole session by clicking the real window's widgets while one simulated sensor answers
// over a pseudo-terminal. Each step compares two sides: what the program shows in its status,
// labels and sensor object, and what the simulated sensor holds. State flows from step to step
// through the fixture, the sensor and m_table, so the slots depend on their order. Steps that open
// a modal dialog arm a watcher before the click, since the click returns only when the dialog has
// closed. Values that arrive by polling are waited for.
constexpr uint8_t kAddress = 3;
// The starting speed is also the factory speed: after the change to kNewSpeed, factoryReset
// expects both the sensor and the program back here.
constexpr uint32_t kSpeed = 19200;
constexpr uint32_t kNewSpeed = 57600;
constexpr uint32_t kSerialNumber = 4711;
constexpr int8_t kTemperature = 23;

// The tank as the engineer calibrates and fills it.
constexpr uint32_t kEmptyTank = 106000;
// The frequency falls as the tank fills, so full is the smaller number.
constexpr uint32_t kFullTank = 74000;
// The last step is the full tank itself, so the last row of the tare table must reach the top
// level, 4095.
constexpr uint32_t kFilling[] = {101000, 96000, 90000, 84000, 79000, kFullTank};
constexpr int kVolumeStep = 10;

// The settings the engineer writes on the General page.
constexpr int kOutMode = 2;
constexpr int kOutInterval = 4;
constexpr int kFilterTime = 7;
constexpr int kFreqOutMax = 1800;

// Four characters, because four bytes of the sensor's password are compared with it.
const QString kNewPassword = QStringLiteral("5678");

// Index of the description and of the PC identifier in a record line of the change log: one blank,
// five for the number, nineteen for date and time, two blanks.
constexpr int kLogPcIdAt = 27;
// The identifier's eight hex digits take 27 to 34, and the description starts two places after
// them.
constexpr int kLogDescriptionAt = 37;

QString hertz(uint32_t hz) {
    return QString::number(hz) + msg(msg_mfsc_hz);
}

// The log is a ring and changeCount the number of records ever written, so the newest is at
// changeCount - 1 modulo the capacity; back = 0 gives that one, back = 1 the one before. Adding
// the capacity first keeps the subtraction from going below zero when few records exist. `back`
// must be smaller than both the capacity and the number of records.
sim::LogRecord newestRecord(const sim::SensorState &state, int back) {
    return state.log[(state.changeCount + sim::kLogCapacity - 1 - back) % sim::kLogCapacity];
}

// Bytes 6 to 9 hold the identifier, highest byte first: 12 34 56 78 gives 0x12345678. The casts
// come before the shifts because a plain byte would be shifted as a signed int, where 24 places
// can reach the sign bit.
uint32_t recordPcId(const sim::LogRecord &record) {
    return uint32_t(record[6]) << 24 | uint32_t(record[7]) << 16 | uint32_t(record[8]) << 8 | record[9];
}

} // namespace

class TestEngineerScenario : public QObject {
    Q_OBJECT

    PageRig f;
    // Set by cleanup at the first failure and not cleared again; init reads it.
    bool m_broken = false;
    // Filled at the end of tareTableWhileTheTankFills and from then on the measure for writing,
    // reading back, the files and the final check.
    TareTable m_table; // what the engineer built on the tare page
    QString m_tareFile;

    QWidget *page(PageId id) const { return f.window->Page(id); }
    void click(PageId id, const char *name) { clickIn(page(id), name); }
    void menu(PageId id) {
        QTest::mouseClick(f.child<QWidget>(MenuButtonName(id).toLatin1().constData()), Qt::LeftButton);
    }
    QString label(PageId id, const char *name) const { return childOf<QLabel>(page(id), name)->text(); }
    TTarirPage *tarir() const { return static_cast<TTarirPage *>(page(PageTarir)); }
    QString password() const { return childOf<QLineEdit>(page(PageGeneral), "EdDUTPwd")->text(); }
    sim::SensorState sensor() { return f.sensor(kAddress); }
    void setRawFreq(uint32_t hz) {
        QVERIFY(f.bus->withSensor(kAddress, [hz](sim::SensorModel &s) { s.state().rawFreq = hz; }));
    }
    bool statusIs(int kind, MsgId text) const {
        if (f.statusKind() == kind && f.statusText() == msg(text))
            return true;
        qWarning() << "status" << f.statusKind() << f.statusText();
        return false;
    }
    LevelReading levelAt(uint32_t rawFreq) {
        const sim::SensorState s = sensor();
        return ComputeLevel(s.calibState, s.freqEmpty, s.freqFull, s.output.freqOutMax, rawFreq);
    }

private slots:
    void initTestCase() {
        sim::SensorConfig config;
        config.address = kAddress;
        config.baud = kSpeed;
        QVERIFY(f.startUnselected(config, [](sim::SensorState &s) {
            s.serialNumber = kSerialNumber;
            s.temperature = kTemperature;
            s.rawFreq = 90000;
        }));
        f.bus->setReplyDelay(kSensorReplyMs);
        f.dut.ReadPcId(); // as the program does for its sensor object at start
    }
    void init() {
        if (m_broken)
            QSKIP("an earlier step failed");
    }
    void cleanup() {
        if (QTest::currentTestFailed()) {
            m_broken = true;
            printPortLogTail(*f.window);
        }
    }
    void cleanupTestCase() { f.stop(); }

    // Even with no sensor selected, the password field already holds the factory password.
    void startsWithoutSensor() {
        QCOMPARE(f.window->CurrentPage(), PageGeneral);
        QVERIFY(!f.dut.Connected);
        QCOMPARE(password(), CurrentSensorDefaults().factoryPassword);
    }

    // The engineer searches the port by broadcast and picks the one sensor found.
    void searchAndSelect() {
        const QString port = QString::fromStdString(f.bus->slavePath());
        TFDevSel *search = f.window->Dialogs().FDevSel;
        // Replaces the list of the machine's ports, so that the search tries the pseudo-terminal
        // and no real device.
        search->setPortLister([port] { return QStringList{port}; });
        QString row;
        // Has to exist before the click on MBtnDevSel below, which stays inside the dialog's event
        // loop until the dialog closes.
        WhenModal pick(search, [&] {
            clickIn(search, "MBtnSearch");
            // The row as it reads, whole however long the pseudo-terminal's name (its number grows
            // with the tests that run beside this one).
            row = childOf<QLabel>(search, "PRes0")->text();
            clickIn(search, "PRes0");
        });
        click(PageGeneral, "MBtnDevSel");
        QVERIFY(pick.ran());
        QVERIFY(!pick.leftOpen());
        QCOMPARE(row, SearchRowText(1, port, kAddress, kSpeed));
        QVERIFY(!search->isVisible());
        QVERIFY(f.dut.Connected);
        QCOMPARE(f.dut.PortName, port);
        QCOMPARE(int(f.dut.Address), int(kAddress));
        QCOMPARE(f.dut.Speed, kSpeed);
        QCOMPARE(f.window->CurrentPage(), PageGeneral);
        // Later steps rely on this polling to bring new frequencies to the pages.
        QVERIFY(f.window->PollEnabled());
    }

    void generalPageValues() {
        // Padded to nine digits: 4711 shows as 000004711.
        QCOMPARE(label(PageGeneral, "LbSerNum"),
                 QStringLiteral("S/n: %1").arg(kSerialNumber, 9, 10, QChar('0')));
        QCOMPARE(label(PageGeneral, "LbFwVer"), FirmwareText(f.dut.FwVersion, f.dut.FwDate));
        QVERIFY(label(PageGeneral, "LbFwVer").startsWith(QStringLiteral("Fw: 3.2.17")));
        QCOMPARE(label(PageGeneral, "LbDUTAddrCur"), msg(msg_mfsc_current_addr) + QString::number(kAddress));
        QCOMPARE(childOf<QComboBox>(page(PageGeneral), "ComboComPortSpeed")->currentText(),
                 QString::number(kSpeed));
        // 90000 is the frequency set in initTestCase; the sensor was read when it was selected, so
        // these labels need no waiting.
        LevelReading level = levelAt(90000);
        QCOMPARE(label(PageGeneral, "LbLevelN"), FormatLiveData(kTemperature, level.n, level.f).level);
        QCOMPARE(label(PageGeneral, "LbTempT"), FormatLiveData(kTemperature, level.n, level.f).temperature);
        QCOMPARE(label(PageGeneral, "LbGnrlRawFreq"), hertz(90000));
        // The polling timer follows the tank.
        setRawFreq(85000);
        level = levelAt(85000);
        QTRY_COMPARE_WITH_TIMEOUT(label(PageGeneral, "LbLevelN"),
                                  FormatLiveData(kTemperature, level.n, level.f).level, kTicksWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(label(PageGeneral, "LbGnrlRawFreq"), hertz(85000), kTicksWaitMs);
        // Compared without a wait, since the tick that brought 85000 to the page has been seen
        // just above.
        QCOMPARE(label(PageGeneral, "LbLevelProc"), QString::number(level.percent) + QLatin1Char('%'));
    }

    void passwordCheck() {
        auto *field = childOf<QLineEdit>(page(PageGeneral), "EdDUTPwd");
        field->setText(QStringLiteral("9999"));
        click(PageGeneral, "MBtnPwdCheck");
        QVERIFY(statusIs(StatInfo, msg_mfsc_pwd_err));
        // Besides testing the good case, this puts the right password back in the field for the
        // steps that follow.
        field->setText(CurrentSensorDefaults().factoryPassword);
        click(PageGeneral, "MBtnPwdCheck");
        QVERIFY(statusIs(StatSuccess, msg_mfsc_pwd_ok));
    }

    void settingsWriteWithSpeedChange() {
        QWidget *general = page(PageGeneral);
        // The box is set by index, so the speed goes through SpeedIndex first.
        childOf<QComboBox>(general, "ComboComPortSpeed")->setCurrentIndex(SpeedIndex(kNewSpeed));
        childOf<QComboBox>(general, "ComboOutMode")->setCurrentIndex(kOutMode);
        childOf<QSpinBox>(general, "BCTBOutInterval")->setValue(kOutInterval);
        childOf<QSpinBox>(general, "BCTBAverageInterval")->setValue(kFilterTime);
        childOf<QSpinBox>(general, "BCTBOutFreqMax")->setValue(kFreqOutMax);
        // A click toggles the box; the check on pullUp below relies on it having been off.
        click(PageGeneral, "ChBFreqPull");
        click(PageGeneral, "MBtnParamSave");
        QVERIFY(statusIs(StatSuccess, msg_mfsc_savesett_ok));
        const sim::SensorState s = sensor();
        // The speed is compared on both sides, here and in f.dut.Speed: if only one had changed,
        // the two could no longer talk.
        QCOMPARE(s.baud, kNewSpeed);
        QCOMPARE(int(s.output.outMode), kOutMode);
        QCOMPARE(int(s.output.outInterval), kOutInterval);
        QCOMPARE(int(s.output.filterTime), kFilterTime);
        QCOMPARE(int(s.output.freqOutMax), kFreqOutMax);
        QVERIFY(s.output.pullUp);
        QCOMPARE(f.dut.Speed, kNewSpeed);
        // The program goes on polling at the new speed.
        setRawFreq(88000);
        // The new frequency reaches the label only if polls are answered at the new speed.
        QTRY_COMPARE_WITH_TIMEOUT(label(PageGeneral, "LbGnrlRawFreq"), hertz(88000), kTicksWaitMs);
    }

    void calibrateEmptyAndFull() {
        menu(PageCalibro);
        QCOMPARE(f.window->CurrentPage(), PageCalibro);
        const std::tuple<uint32_t, const char *, MsgId, MsgId> points[] = {
            {kEmptyTank, "MBtnCalibEmpty", msg_mfsc_calibempty_query, msg_mfsc_calibempty_ok},
            {kFullTank, "MBtnCalibFull", msg_mfsc_calibfull_query, msg_mfsc_calibfull_ok},
        };
        for (const auto &[hz, button, question, done] : points) {
            setRawFreq(hz);
            QTRY_COMPARE_WITH_TIMEOUT(label(PageCalibro, "LbCalibStab"), msg(msg_mfsc_level_stab) + hertz(hz),
                                      kTicksWaitMs);
            const qsizetype asked = f.dlg.calls.size();
            click(PageCalibro, button);
            QCOMPARE(f.dlg.calls.size(), asked + 1);
            QCOMPARE(f.dlg.calls.last().text, msg(question));
            QVERIFY(statusIs(StatSuccess, done));
        }
        const sim::SensorState s = sensor();
        QCOMPARE(int(s.calibState), 3);
        QCOMPARE(s.freqEmpty, kEmptyTank);
        QCOMPARE(s.freqFull, kFullTank);
    }

    // The tank is empty at first; each step adds fuel, the level rises, and once the page shows the
    // new level the engineer adds a row.
    void tareTableWhileTheTankFills() {
        // The tank is emptied before the page opens, because the table begins with a row for
        // volume 0 at the empty level.
        setRawFreq(kEmptyTank);
        menu(PageTarir);
        QCOMPARE(f.window->CurrentPage(), PageTarir);
        childOf<QSpinBox>(page(PageTarir), "BCTBTarirStep")->setValue(kVolumeStep);
        auto *levelBox = childOf<TMyChBox>(page(PageTarir), "ChBoxTarirLevelN");
        QVERIFY(levelBox->checked());
        QList<TareRow> rows{{QStringLiteral("0"), QString::number(levelAt(kEmptyTank).n)}};
        QCOMPARE(tarir()->Table(), TareTable::fromRows(rows));
        int volume = 0;
        for (const uint32_t hz : kFilling) {
            setRawFreq(hz);
            const uint16_t n = levelAt(hz).n;
            // Without this wait the click could add a row with the level of the step before.
            QTRY_COMPARE_WITH_TIMEOUT(levelBox->caption(), msg(msg_dutcmd_leveln) + QString::number(n),
                                      kTicksWaitMs);
            click(PageTarir, "MBtnTarirAdd");
            QVERIFY(statusIs(StatSuccess, msg_mfsc_tartbl_lineaddok));
            volume += kVolumeStep;
            // The expected rows are built alongside: volumes 10, 20 and so on up to 60 after six
            // steps, each with the level computed from the sensor's own calibration.
            rows.append({QString::number(volume), QString::number(n)});
        }
        m_table = TareTable::fromRows(rows);
        QCOMPARE(tarir()->Table(), m_table);
        QCOMPARE(rows.last().value, QStringLiteral("4095"));
    }

    void writeTable() {
        click(PageTarir, "MBtnTarTblWrite");
        QVERIFY(statusIs(StatSuccess, msg_mfsc_tar_table_writeok));
        // The whole transfer has run by the time the click returns, so no wait is needed before
        // looking at the sensor.
        QVERIFY(!f.window->TransferBusy());
        const sim::SensorState s = sensor();
        QCOMPARE(int(s.tableRows), m_table.rowCount());
        // The table's rows count from 1, the sensor's array from 0.
        for (int r = 1; r <= m_table.rowCount(); ++r) {
            QCOMPARE(QString::number(s.table[r - 1].volume), m_table.text(r, TareColVolume));
            QCOMPARE(QString::number(s.table[r - 1].value), m_table.text(r, TareColValue));
        }
    }

    void readBack() {
        click(PageTarir, "MBtnClearTarTblPC");
        QCOMPARE(f.dlg.calls.last().text, msg(msg_mfsc_tartbl_emptyquerypc));
        QCOMPARE(tarir()->Table(), TareTable::cleared());
        click(PageTarir, "MBtnGetTarTbl");
        QVERIFY(statusIs(StatSuccess, msg_mfsc_tar_table_loadok));
        QCOMPARE(tarir()->Table(), m_table);
    }

    void exportAndImport_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("message"); // the one naming the format written
        QTest::newRow("workbook") << "tank.xls" << int(msg_mfsc_tartbl_exportok);
        QTest::newRow("text") << "tank.csv" << int(msg_mfsc_tartbl_exportok_csv);
    }
    void exportAndImport() {
        QFETCH(QString, name);
        QFETCH(int, message);
        const QString path = f.dir.filePath(name);
        TareFileChooser files;
        files.save = [path](QWidget *, const QString &, const QString &, QString *) { return path; };
        files.open = files.save;
        tarir()->SetFileChooser(files);
        click(PageTarir, "MBtnTarirExport");
        QVERIFY(statusIs(StatSuccess, MsgId(message)));
        QVERIFY(QFileInfo(path).size() > 0);
        click(PageTarir, "MBtnClearTarTblPC");
        QCOMPARE(tarir()->Table(), TareTable::cleared());
        click(PageTarir, "MBtnTarirImport");
        QVERIFY(statusIs(StatSuccess, msg_mfsc_tartbl_importok));
        QCOMPARE(tarir()->Table(), m_table);
    }

    // Every change of this session is in the sensor's log, in order, under this PC's identifier.
    void changeLogHoldsEveryChange() {
        menu(PageLog);
        QCOMPARE(f.window->CurrentPage(), PageLog);
        click(PageLog, "MBtnLogLoad");
        QVERIFY(statusIs(StatInfo, msg_mfsc_log_rdfin));
        // Written as in the log lines, eight upper-case hex digits with leading zeros: 0x1A2B3C
        // becomes 001A2B3C.
        const QString pcId = QStringLiteral("%1").arg(f.dut.PcId, 8, 16, QChar('0')).toUpper();
        QStringList ours;
        // The first nine lines are passed over, and records under another identifier are left out.
        for (const QString &line : static_cast<TLogPage *>(page(PageLog))->MemoLines().mid(9))
            if (line.mid(kLogPcIdAt, 8) == pcId)
                ours << line.mid(kLogDescriptionAt);
        // Ends in 6,0,2,4,7,1800. A settings record lists the complete set, not just the value
        // that was written.
        const QString settings = msg(msg_mfsc_log_type7) + QStringLiteral("6,0,%1,%2,%3,%4")
                                                               .arg(kOutMode)
                                                               .arg(kOutInterval)
                                                               .arg(kFilterTime)
                                                               .arg(kFreqOutMax);
        // Oldest first. One press of MBtnParamSave accounts for the first five entries, and the
        // four settings records read alike because each is expected with all the new values.
        // Searching, polling and the password check leave no entry.
        const QStringList expected{
            settings,                                           // speed
            settings,                                           // output interval
            settings,                                           // filter time and frequency maximum
            settings,                                           // output mode
            msg(msg_mfsc_log_type12) + msg(msg_mfsc_log_acton), // pull-up
            msg(msg_mfsc_log_type5),                            // empty tank
            msg(msg_mfsc_log_type6),                            // full tank
            msg(msg_mfsc_log_type9),                            // the tare table
        };
        QCOMPARE(ours, expected);
    }

    void changePasswordThenMasterReset() {
        menu(PageService);
        QCOMPARE(f.window->CurrentPage(), PageService);
        TFPwdChange *change = f.window->Dialogs().FPwdChange;
        WhenModal typeNew(change, [&] {
            childOf<QLineEdit>(change, "EdCurPwd")->setText(CurrentSensorDefaults().factoryPassword);
            childOf<QLineEdit>(change, "EdNewPwd")->setText(kNewPassword);
            childOf<QLineEdit>(change, "EdNewPwdConform")->setText(kNewPassword);
            clickIn(change, "MBtnChange");
            clickIn(change, "MBtnCancel"); // the dialog stays open for another try until closed
        });
        click(PageService, "MBtnPwdChange");
        QVERIFY(typeNew.ran());
        QVERIFY(!typeNew.leftOpen());
        QVERIFY(statusIs(StatSuccess, msg_dutcmd_pwd_save));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(sensor().password.data()), 4),
                 kNewPassword.toLatin1());
        // The General page's field must follow the change, or it would hold a password the sensor
        // no longer takes.
        QCOMPARE(password(), kNewPassword);

        // The master password replaces the forgotten one: the engineer does not enter the current
        // password here.
        TFMasterPwd *master = f.window->Dialogs().FMasterPwd;
        WhenModal typeMaster(master, [&] {
            childOf<QLineEdit>(master, "EdMasterPwd")
                ->setText(QString::fromLatin1(sim::kDefaultMasterPassword));
            clickIn(master, "MBtnChange");
            clickIn(master, "MBtnCancel");
        });
        click(PageService, "MBtnResetPwd");
        QVERIFY(typeMaster.ran());
        QVERIFY(!typeMaster.leftOpen());
        QVERIFY(statusIs(StatSuccess, msg_masterpwd_pwd_rst));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(sensor().password.data()), 4),
                 CurrentSensorDefaults().factoryPassword.toLatin1());
        // Sensor and field are back at the factory password, which the following steps start from.
        QCOMPARE(password(), CurrentSensorDefaults().factoryPassword);
    }

    void firmwareUpdate() {
        const QByteArray file = makeFirmwareFile(80, {3, 3, 21, uint16_t((26 << 9) | (11 << 5) | 30)});
        const QString path = f.dir.filePath(QStringLiteral("orsa.bin"));
        QVERIFY(writeFile(path, file));
        TFFWUpd *update = f.window->Dialogs().FFWUpd;
        update->setFileChooser([path](QWidget *, const QString &) { return path; });
        QString loaded;
        MessageAnswer done(f.window->Dialogs().FMyMsgDlg);
        WhenModal send(update, [&] {
            clickIn(update, "MBtnOpenFile");
            loaded = childOf<QLabel>(update, "LbText")->text();
            clickIn(update, "MBtnFwUpd");
        });
        click(PageService, "MBtnFwUpd");
        QVERIFY(send.ran());
        QVERIFY(!send.leftOpen());
        QCOMPARE(loaded, msg(msg_ffwupd_file_ver) + LoadFirmwareFile(file).value.versionText());
        QVERIFY(done.answered());
        QCOMPARE(done.shown.icon, int(MsgIconSuccess));
        QCOMPARE(done.shown.text, msg(msg_ffwupd_fw_ok1));
        QVERIFY(!update->isVisible());
        QCOMPARE(f.window->CurrentPage(), PageGeneral);
        const sim::SensorState s = sensor();
        QVERIFY(s.boot.imageComplete);
        QVERIFY(!s.boot.active);
        QCOMPARE(
            QByteArray(reinterpret_cast<const char *>(s.boot.image.data()), qsizetype(s.boot.image.size())),
            file.first(file.size() - kFirmwareBlockSize));
    }

    void factoryReset() {
        menu(PageService);
        const qsizetype asked = f.dlg.calls.size();
        click(PageService, "MBtnDefault");
        QCOMPARE(f.dlg.calls.size(), asked + 1);
        QCOMPARE(f.dlg.calls.last().text, msg(msg_serv_default_query));
        QVERIFY(statusIs(StatSuccess, msg_serv_default_ok));
        QCOMPARE(f.dut.Speed, kSpeed);
    }

    // The sensor holds what the engineer did, and the program still talks to it.
    void sensorHoldsTheSession() {
        const sim::SensorState s = sensor();
        QCOMPARE(int(s.address), int(kAddress));
        QCOMPARE(s.baud, kSpeed);
        // The output settings written earlier are gone, while the calibration and the tare table
        // checked below outlast the factory reset.
        QVERIFY(s.output == sim::OutputSettings{});
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(s.password.data()), 4),
                 CurrentSensorDefaults().factoryPassword.toLatin1());
        QCOMPARE(int(s.calibState), 3);
        QCOMPARE(s.freqEmpty, kEmptyTank);
        QCOMPARE(s.freqFull, kFullTank);
        QCOMPARE(int(s.tableRows), m_table.rowCount());
        for (int r = 1; r <= m_table.rowCount(); ++r)
            QCOMPARE(s.table[r - 1], (sim::TableRow{m_table.text(r, TareColVolume).toUShort(),
                                                    m_table.text(r, TareColValue).toUShort()}));
        QVERIFY(s.boot.imageComplete);
        // The last three changes: factory reset, master reset, password change, all from this PC.
        const uint8_t types[] = {16, 3, 2};
        // Walks back from the newest record. The firmware update ran between the master reset and
        // the factory reset, yet it has no record among these three.
        for (int back = 0; back < 3; ++back) {
            QCOMPARE(int(newestRecord(s, back)[10]), int(types[back]));
            QCOMPARE(recordPcId(newestRecord(s, back)), f.dut.PcId);
        }
        menu(PageGeneral);
        setRawFreq(kFullTank);
        QTRY_COMPARE_WITH_TIMEOUT(label(PageGeneral, "LbGnrlRawFreq"), hertz(kFullTank), kTicksWaitMs);
        // The frequency of the full tank must read 100%, which shows that the program still works
        // with the calibration made in this session.
        QTRY_COMPARE_WITH_TIMEOUT(label(PageGeneral, "LbLevelProc"), QStringLiteral("100%"), kTicksWaitMs);
    }
};

// The session needs real widgets, so this main creates a QApplication.
QTEST_MAIN(TestEngineerScenario)
#include "tst_engineer_scenario.moc"
