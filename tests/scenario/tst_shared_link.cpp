// The data log and the long exchanges on one link, end to end: in service mode, with a data-log file
// chosen and logging on, a firmware update, a tare write, a tare read and a change-log load run
// against the simulated sensors. Each completes; the data log skips its ticks meanwhile, says so in
// the port log, and writes lines again afterwards; no request ever goes out inside another exchange.

#include "ScenarioSupport.h"
#include "tests/mainwindow/PageRig.h"

#include "catalog/uresstr.h"
#include "dialogs/UFwUpd.h"
#include "mainwindow/pages/ConfigPage.h"
#include "mainwindow/pages/TarirPage.h"
#include "tare/TareTable.h"

#include <QCheckBox>
#include <QTest>

using namespace orsa;
using namespace orsa::scenario;
using orsa::testing::PageRig;

namespace {

constexpr uint8_t kAddress = 3;
constexpr uint8_t kOther = 5;
// Long enough that polling ticks fall inside: a transfer of a second or more.
constexpr int kFirmwareBlocks = 80;
constexpr int kTareRows = 128;
constexpr int kLogRecords = 60;
constexpr int kLinesWaitMs = 8000;
const QString kSkipped = QStringLiteral("Такт опроса пропущен");

int lineCount(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return int(file.readAll().count('\n'));
}

} // namespace

class TestSharedLink : public QObject {
    Q_OBJECT

    PageRig m_rig;
    QStringList m_portLog;
    QString m_dataLog;

    QWidget *button(PageId id, const char *name) const { return childOf(m_rig.window->Page(id), name); }
    TTarirPage *tarir() const { return static_cast<TTarirPage *>(m_rig.window->Page(PageTarir)); }

    void updateFirmware() {
        const QString path = m_rig.dirPath(QStringLiteral("fw.bin"));
        QVERIFY(writeFile(path, makeFirmwareFile(kFirmwareBlocks + 1, {3, 4, 5, 0x3261})));
        m_rig.click("MBtnService");
        TFFWUpd *update = m_rig.window->Dialogs().FFWUpd;
        update->setFileChooser([path](QWidget *, const QString &) { return path; });
        MessageAnswer done(m_rig.window->Dialogs().FMyMsgDlg);
        WhenModal run(update, [update] {
            clickIn(update, "MBtnOpenFile");
            clickIn(update, "MBtnFwUpd");
        });
        QTest::mouseClick(button(PageService, "MBtnFwUpd"), Qt::LeftButton);
        QVERIFY(run.ran());
        QVERIFY(done.answered());
        QCOMPARE(done.shown.text, msg(msg_ffwupd_fw_ok1));
        const sim::SensorState s = m_rig.sensor(kAddress);
        QCOMPARE(int(s.boot.blocksReceived), kFirmwareBlocks);
        QVERIFY(s.boot.imageComplete);
    }

    void writeTable() {
        m_rig.click("MBtnTarir");
        QList<TareRow> rows;
        for (int i = 0; i < kTareRows; ++i)
            rows.append({QString::number(2 * i), QString::number(40 + 7 * i)});
        tarir()->SetTable(TareTable::fromRows(rows));
        QTest::mouseClick(button(PageTarir, "MBtnTarTblWrite"), Qt::LeftButton);
        QCOMPARE(m_rig.statusText(), msg(msg_mfsc_tar_table_writeok));
        QCOMPARE(int(m_rig.sensor(kAddress).tableRows), kTareRows);
    }

    void readTable() {
        m_rig.changeSensor(kAddress, [](sim::SensorModel &s) {
            for (int i = 0; i < kTareRows; ++i)
                s.state().table[std::size_t(i)] = {uint16_t(3 * i), uint16_t(50 + 9 * i)};
            s.state().tableRows = kTareRows;
        });
        m_rig.click("MBtnTarir");
        QTest::mouseClick(button(PageTarir, "MBtnGetTarTbl"), Qt::LeftButton);
        QCOMPARE(m_rig.statusText(), msg(msg_mfsc_tar_table_loadok));
        QCOMPARE(tarir()->Table().rowCount(), kTareRows);
    }

    void loadChangeLog() {
        m_rig.click("MBtnLog");
        QTest::mouseClick(button(PageLog, "MBtnLogLoad"), Qt::LeftButton);
        QCOMPARE(m_rig.statusText(), msg(msg_mfsc_log_rdfin));
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void init() {
        AppOptions options;
        options.service = true;
        QVERIFY(m_rig.start({{kAddress}, {kOther}}, options));
        // The exchanges keep the protocol's waits, as the transfers' sizes above are counted for: a
        // brisker line would finish them between two polling ticks.
        m_rig.link.port().setTiming(testing::patientTiming());
        m_rig.changeSensor(kAddress, [](sim::SensorModel &s) { s.state().changeCount = kLogRecords; });
        m_portLog.clear();
        connect(&m_rig.link.port().log(), &PortLog::line, this, [this](const QString &l) { m_portLog << l; });
        m_dataLog = m_rig.dirPath(QStringLiteral("data.txt"));
        m_rig.click("MBtnConfig");
        auto *config = static_cast<TConfigPage *>(m_rig.window->Page(PageConfig));
        config->setFileChooser([this](QWidget *, const QString &) { return m_dataLog; });
        m_rig.click("MBtnSNPlus1");
        QVERIFY(config->DataLogOpen());
        m_rig.child<QCheckBox>("ChBoxLogging")->setChecked(true);
        QTRY_VERIFY_WITH_TIMEOUT(lineCount(m_dataLog) >= 2, kLinesWaitMs);
    }

    void cleanup() {
        if (QTest::currentTestFailed() && m_rig.window)
            printPortLogTail(*m_rig.window);
        disconnect(&m_rig.link.port().log(), nullptr, this, nullptr);
        m_rig.stop();
    }

    void longExchangeWhileTheDataLogRuns_data() {
        QTest::addColumn<int>("operation");
        QTest::newRow("firmware update") << 0;
        QTest::newRow("tare write") << 1;
        QTest::newRow("tare read") << 2;
        QTest::newRow("change-log load") << 3;
    }

    // The operation completes; the data log skips its ticks meanwhile and says so in the port log,
    // then writes lines again; nothing was even asked for inside another exchange, and every
    // request had its reply (or its wait for one) before the next went out.
    void longExchangeWhileTheDataLogRuns() {
        QFETCH(int, operation);
        const qsizetype first = m_portLog.size();
        switch (operation) {
        case 0:
            updateFirmware();
            break;
        case 1:
            writeTable();
            break;
        case 2:
            readTable();
            break;
        default:
            loadChangeLog();
            break;
        }
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!m_portLog.mid(first).filter(kSkipped).isEmpty());
        const int lines = lineCount(m_dataLog);
        QTRY_VERIFY_WITH_TIMEOUT(lineCount(m_dataLog) > lines, kLinesWaitMs);
        QCOMPARE(m_portLog.filter(QStringLiteral("не отправлен")), QStringList{});
        bool awaitingReply = false;
        for (const QString &line : m_portLog) {
            if (line.contains(QStringLiteral("Send("))) {
                QVERIFY2(!awaitingReply, qPrintable(line));
                awaitingReply = true;
            } else if (line.contains(QStringLiteral("Recv(")) ||
                       line.endsWith(QStringLiteral("Ответа не дождались"))) {
                awaitingReply = false;
            }
        }
    }
};

QTEST_MAIN(TestSharedLink)
#include "tst_shared_link.moc"
