// Every page action that talks to the sensor refuses to start without a selected sensor: the status
// line says so as an error, and no transfer is left marked busy.

#include "PageRig.h"

#include <QtTest>

using namespace orsa;
using namespace orsa::testing;

namespace {

constexpr uint8_t kAddress = 1;

// The Service page words its refusal differently from the other pages in the table, so each row
// carries the text it expects.
const QString kNoLink = QStringLiteral("Нет связи с датчиком.");
const QString kNoConnection = QStringLiteral("Отсутствует подключение к датчику");

} // namespace

class TestPageGuard : public QObject {
    Q_OBJECT

private slots:
    // Starts with a sensor in place, so a refusal can come only from the flag that the test
    // clears.
    void init() { QVERIFY(m_rig.start({{kAddress, 19200}})); }
    void cleanup() { m_rig.stop(); }

    void actionWithoutSensorIsRefused_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("report");
        // The button name doubles as the name of the row, so it must be unique in the table.
        const struct {
            PageId page;
            const char *button;
            QString report;
        } rows[] = {
            {PageGeneral, "MBtnPwdCheck", kNoLink},
            {PageGeneral, "MBtnNewAddr", kNoLink},
            {PageGeneral, "MBtnParamSave", kNoLink},
            {PageCalibro, "MBtnCalibEmpty", kNoLink},
            {PageCalibro, "MBtnCalibFull", kNoLink},
            {PageCalibro, "MBtnCalibReset", kNoLink},
            {PageConfig, "MBtnNewSN", kNoLink},
            {PageLog, "MBtnLogLoad", kNoLink},
            {PageTarir, "MBtnTarirAdd", kNoLink},
            {PageTarir, "MBtnGetTarTbl", kNoLink},
            {PageTarir, "MBtnTarTblWrite", kNoLink},
            {PageTarir, "MBtnClearTarTblDUT", kNoLink},
            {PageService, "MBtnPwdChange", kNoConnection},
            {PageService, "MBtnResetPwd", kNoConnection},
            {PageService, "MBtnRestartDUT", kNoConnection},
            {PageService, "MBtnProfileSave", kNoConnection},
            {PageService, "MBtnProfileApply", kNoConnection},
            {PageService, "MBtnPassport", kNoConnection},
        };
        for (const auto &row : rows)
            QTest::newRow(row.button) << int(row.page) << QString::fromLatin1(row.button) << row.report;
    }

    void actionWithoutSensorIsRefused() {
        QFETCH(int, page);
        QFETCH(QString, button);
        QFETCH(QString, report);
        // Only the flag is cleared. The test leaves the port as it is, so the guard has to look at
        // the flag and not at the port.
        m_rig.dut.Connected = false;
        // The page itself must open without a sensor; only its actions refuse.
        m_rig.window->RunPageHandler(PageId(page));
        QCOMPARE(m_rig.window->CurrentPage(), PageId(page));
        m_rig.click(button.toLatin1().constData());
        QVERIFY(m_rig.statusIs(StatError, report));
        QVERIFY(!m_rig.window->TransferBusy());
        // The refusal comes before any dialog, so the user is not asked for input that could not
        // be used.
        QVERIFY(m_rig.dlg.calls.isEmpty());
    }

private:
    // Shared by all rows, but started and stopped around each of them, so no row sees the state of
    // another.
    PageRig m_rig;
};

QTEST_MAIN(TestPageGuard)
#include "tst_page_guard.moc"
