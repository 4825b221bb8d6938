// The change-log page end to end against a simulated sensor: the summary on entry, loads of short and
// wrapped logs, the text of every change type, damaged records, the empty log and the saved file.

#include "PageRig.h"
#include "catalog/uresstr.h"
#include "files/TextLines.h"
#include "lang/LanguageSwitch.h"
#include "mainwindow/pages/LogPage.h"
#include "ui/MyBCP.h"

#include <QFile>
#include <QProgressBar>

using namespace orsa;
using namespace orsa::testing;

namespace {

// The rig starts one simulated sensor at this address, and setLog and the changeSensor calls below
// reach the sensor through it.
constexpr uint8_t kAddress = 3;

// The header's last line, at index 8 of the memo, so the record with number n stands at index 8 +
// n.
const QString kRule = QString(85, QLatin1Char('-'));

// A record of 5 March 2019 14:02:07 from PC A1B2C3D4.
sim::LogRecord record(uint8_t type, std::array<uint8_t, 5> values = {}, uint8_t day = 5) {
    // Layout: year since 2000, month, day, hour, minute, second, four bytes of PC ID, the change
    // type at offset 10, then five value bytes from offset 11. Unset values are zero. A day of 255
    // makes a record with an impossible date, which the page reports as damaged.
    sim::LogRecord r{};
    const uint8_t head[] = {19, 3, day, 14, 2, 7, 0xA1, 0xB2, 0xC3, 0xD4, type};
    std::copy(std::begin(head), std::end(head), r.begin());
    std::copy(values.begin(), values.end(), r.begin() + 11);
    return r;
}

// The negative width pads the number on the right to five characters, so 1 and 256 leave the date
// in the same column. Date and PC ID are those of record() with its default day, so this cannot
// describe a damaged record.
QString line(int number, const QString &description) {
    return QStringLiteral(" %1").arg(number, -5) + QStringLiteral("05.03.2019 14:02:07  A1B2C3D4  ") +
           description;
}

} // namespace

// One test object serves all cases, while init() starts the rig anew before each case and data row
// and cleanup() stops it. Members set by one case therefore have to be reset in init().
class TestLogPage : public QObject {
    Q_OBJECT

    PageRig m_rig;
    // Fetched again in init() for each case, because it comes from the window of the rig just
    // started.
    TLogPage *m_page = nullptr;
    QString m_savePath;
    int m_chooserCalls = 0;
    // Title and filter of the latest chooser call, in that order.
    QStringList m_chooserTexts;

    // Returns a copy, so a list kept before an action still shows the old text after it.
    QStringList memo() const { return m_page->MemoLines(); }
    // The change count is set apart from the records: setLog(5, {}) raises the count and leaves
    // the stored records as they were. Records go into the slots from 0 up; later slots keep their
    // contents, and the list must not be longer than the ring.
    void setLog(uint16_t changeCount, const QList<sim::LogRecord> &records, uint32_t workTime = 480,
                uint16_t powerOns = 12) {
        m_rig.changeSensor(kAddress, [&](sim::SensorModel &s) {
            auto &state = s.state();
            state.changeCount = changeCount;
            state.workTime = workTime;
            state.powerOnCount = powerOns;
            for (qsizetype i = 0; i < records.size(); ++i)
                state.log[std::size_t(i)] = records[i];
        });
    }
    // Fills the whole ring with address changes whose value tells the index.
    void setNumberedRing(uint16_t changeCount) {
        // Slot i holds the new address i, and 0 to 255 just fits the byte, so the address in a
        // memo line tells which slot it was read from. All 256 slots are filled whatever the
        // count; the count alone decides how many are read and from where.
        QList<sim::LogRecord> ring;
        for (int i = 0; i < 256; ++i)
            ring << record(1, {uint8_t(i)});
        setLog(changeCount, ring);
    }
    // The click returns only when the load is over, which the check after it confirms, so callers
    // can look at the memo at once. A failed QVERIFY leaves only this helper; the calling case
    // runs on.
    void load() {
        m_rig.click("MBtnLogLoad");
        QVERIFY(!m_rig.window->TransferBusy());
    }

private slots:
    // Runs once before all cases. The expected texts have a decimal comma, as in "10,5", and must
    // not depend on the locale of the machine that runs the test.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    // Qt Test calls this before each case and each data row; if a check here fails, the case
    // itself is not run.
    void init() {
        QVERIFY(m_rig.start({{kAddress}}));
        // The cast gives null if the window returns another kind of page, and the check after it
        // stops the case before the pointer is used.
        m_page = qobject_cast<TLogPage *>(m_rig.window->Page(PageLog));
        QVERIFY(m_page);
        m_savePath.clear();
        m_chooserCalls = 0;
        // Takes the place of the file dialog, which would wait for a user. The path is read at the
        // moment of the call, so a case may set m_savePath at any time before it clicks Save.
        m_page->setFileChooser([this](QWidget *, const QString &title, const QString &filter) {
            ++m_chooserCalls;
            m_chooserTexts = {title, filter};
            return m_savePath;
        });
    }
    // Runs after failed cases too. The language outlives the rig, and the next case expects
    // Russian texts; the "en" row of saveChooserSpeaksTheLanguage also relies on this, as it ends
    // in English.
    void cleanup() {
        m_rig.stop();
        switchLanguage(QStringLiteral("ru")); // whatever a failed case left behind
    }

    void headerAtStart() {
        const QStringList lines = memo();
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines[1], QStringLiteral("          Журнал изменения настроек датчика: "));
        QCOMPARE(lines[3], QStringLiteral("    Общее время работы датчика: "));
        QCOMPARE(lines[7], QStringLiteral("  №      Дата изменения      ID ПК        Описание изменения "));
        QCOMPARE(lines[8], kRule);
        QCOMPARE(m_rig.child<TMyBCP>("MBtnLogLoad")->caption(), QStringLiteral("Загрузить журнал"));
        QCOMPARE(m_rig.child<TMyBCP>("MBtnLogSave")->caption(), QStringLiteral("Экспорт в файл"));
    }

    void summaryOnEntry_data() {
        QTest::addColumn<uint>("workTime");
        QTest::addColumn<QString>("timeText");
        // Work time counts tenths of an hour, 240 to a day: 12345 is 51 days (12240) and 105
        // tenths, that is 10.5 hours.
        QTest::newRow("12345") << 12345u << "51 дн. 10,5 ч.";
        QTest::newRow("480") << 480u << "2 дн. 0 ч.";
    }
    // Loads two records, then raises the sensor's count to 5 without loading again. Entering the
    // page must read the new summary and leave the two record lines alone.
    void summaryOnEntry() {
        QFETCH(uint, workTime);
        QFETCH(QString, timeText);
        setLog(2, {record(2), record(8)}, workTime, 17);
        load();
        setLog(5, {}, workTime, 17);
        const QStringList before = memo();
        m_rig.click("MBtnLog");
        QCOMPARE(m_rig.window->CurrentPage(), PageLog);
        QVERIFY(m_rig.statusIs(StatInfo, QStringLiteral("Журнал изменений параметров датчика")));
        QVERIFY(!m_rig.link.Busy());
        QVERIFY(!m_rig.window->PollEnabled());
        const QStringList lines = memo();
        QCOMPARE(lines[3], QStringLiteral("    Общее время работы датчика: ") + timeText);
        QCOMPARE(lines[4], QStringLiteral("    Количество включений датчика: 17"));
        QCOMPARE(lines[5], QStringLiteral("    Количество изменений настроек датчика: 5"));
        // Only the summary changes; the records shown stay.
        QCOMPARE(lines.mid(6), before.mid(6));
        // Nine header lines and the two records loaded earlier; the count of 5 in the summary adds
        // no lines.
        QCOMPARE(lines.size(), 11);
    }

    // With the port busy, the click only leaves ActLog as the next action. Once the port is free
    // the page opens from the event loop, which is why QTRY_COMPARE waits for it instead of
    // comparing at once.
    void entryWhileThePortIsBusyIsDeferred() {
        m_rig.setBusy(true);
        m_rig.click("MBtnLog");
        QCOMPARE(m_rig.window->NextAct(), int(ActLog));
        QVERIFY(m_rig.window->CurrentPage() != PageLog);
        m_rig.setBusy(false);
        QTRY_COMPARE(m_rig.window->CurrentPage(), PageLog);
        // No log was set in this case, so the expected count is taken from the simulated sensor
        // itself.
        QVERIFY(memo()[5].endsWith(QString::number(m_rig.sensor(kAddress).changeCount)));
    }

    // Compares the whole memo, blank lines included. For types 12 and 14 the first value byte is
    // the switch: 1 reads as on, 0 as off.
    void loadOfAFewRecords() {
        setLog(3, {record(5), record(12, {1}), record(14, {0})}, 12345, 3);
        load();
        const QStringList expected{
            QString(),
            QStringLiteral("          Журнал изменения настроек датчика: "),
            QString(),
            QStringLiteral("    Общее время работы датчика: 51 дн. 10,5 ч."),
            QStringLiteral("    Количество включений датчика: 3"),
            QStringLiteral("    Количество изменений настроек датчика: 3"),
            QString(),
            QStringLiteral("  №      Дата изменения      ID ПК        Описание изменения "),
            kRule,
            line(1, QStringLiteral("Калибровка по пустому баку")),
            line(2, QStringLiteral("Подтяжка частотного выхода: вкл")),
            line(3, QStringLiteral("Использовать тарировочную таблицу: выкл"))};
        QCOMPARE(memo(), expected);
        QVERIFY(m_rig.statusIs(StatInfo, QStringLiteral("Загрузка журнала завершена")));
        QVERIFY(m_rig.child<QProgressBar>("BGRAFlashProgressBar1")->isHidden());
        QVERIFY(m_rig.dlg.calls.isEmpty());
    }

    void changeTypeTexts_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("values");
        QTest::addColumn<QString>("description");
        // An empty value list leaves all five value bytes zero in the record. The text is UTF-8 in
        // the source, hence the conversion.
        const auto row = [](const char *name, int type, const QByteArray &values, const char *text) {
            QTest::newRow(name) << type << values << QString::fromUtf8(text);
        };
        row("1 address", 1, QByteArray::fromHex("07"), "Изменение адреса датчика, новый адрес: 7");
        row("2 password", 2, {}, "Изменение пароля пользователя");
        row("3 master reset", 3, {}, "Сброс пароля пользователя мастер-паролем");
        row("4 calibration reset", 4, {}, "Сброс калибровки по полному/пустому баку");
        row("5 empty", 5, {}, "Калибровка по пустому баку");
        row("6 full", 6, {}, "Калибровка по полному баку");
        // The byte 0x21 yields the first three numbers, 2, 0 and 1. Then come 0x05 = 5 and 0x0A =
        // 10, and the last two bytes, high byte first, 0x03E8 = 1000.
        row("7 settings", 7, QByteArray::fromHex("21050A03E8"),
            "Изменение настроек датчика: 2,0,1,5,10,1000");
        row("8 table cleared", 8, {}, "Удаление тарировочной таблицы");
        row("9 table loaded", 9, {}, "Загрузка новой тарировочной таблицы");
        row("10 extra sensor", 10, {}, "Калибровка дополнительного датчика");
        row("11 extra reset", 11, {}, "Сброс калибровки доп. датчика");
        row("12 pull-up off", 12, QByteArray::fromHex("00"), "Подтяжка частотного выхода: выкл");
        row("12 pull-up on", 12, QByteArray::fromHex("01"), "Подтяжка частотного выхода: вкл");
        // 5000 << 26 | 500 << 13 | 4500, least significant byte first.
        const quint64 analog = (quint64(5000) << 26) | (quint64(500) << 13) | 4500;
        QByteArray analogBytes;
        // Each pass takes the lowest byte that is left, which puts the low byte first in the
        // record.
        for (int i = 0; i < 5; ++i)
            analogBytes.append(char(analog >> (8 * i)));
        row("13 analog", 13, analogBytes, "Настройки аналогового выхода: 5000, 500, 4500");
        row("14 table on", 14, QByteArray::fromHex("01"), "Использовать тарировочную таблицу: вкл");
        // The first byte selects the kind, 2 for full and 1 for empty. The other four are the
        // frequency, low byte first: E0 2E 00 00 is 0x2EE0 = 12000, and A0 86 01 00 is 0x186A0 =
        // 100000.
        row("15 manual full", 15, QByteArray::fromHex("02E02E0000"),
            "Ручная калибровка  по полному баку, 12000 Гц");
        row("15 manual empty", 15, QByteArray::fromHex("01A0860100"),
            "Ручная калибровка  по пустому баку, 100000 Гц");
        // With a kind other than 1 or 2 the text stops after its opening words, and the frequency
        // is not shown although the record holds one.
        row("15 manual other", 15, QByteArray::fromHex("03E02E0000"), "Ручная калибровка ");
        row("16 factory", 16, {}, "Сброс настроек до заводских значений ");
        // The value bytes are filled to show that none of them gets into the text of an unknown
        // type.
        row("0 undefined", 0, QByteArray::fromHex("0102030405"), "Действие не определено ");
        row("17 undefined", 17, {}, "Действие не определено ");
        row("200 undefined", 200, {}, "Действие не определено ");
    }
    void changeTypeTexts() {
        QFETCH(int, type);
        QFETCH(QByteArray, values);
        QFETCH(QString, description);
        // Starts from zeros, so rows with fewer than five bytes are padded. A row must not have
        // more than five, as the copy goes by the length of the row.
        std::array<uint8_t, 5> b{};
        std::copy(values.begin(), values.end(), b.begin());
        setLog(1, {record(uint8_t(type), b)});
        load();
        const QStringList lines = memo();
        QCOMPARE(lines.size(), 10);
        QCOMPARE(lines.last(), line(1, description));
        // Pins the column: 1 space, 5 for the number, 19 for date and time, 2 spaces, 8 for the PC
        // ID and 2 more spaces make 37.
        QCOMPARE(lines.last().indexOf(description), 37);
    }

    // After 300 changes only 256 records remain. 300 mod 256 is 44, and reading starts one slot
    // further, at 45, goes up to 255, wraps to 0 and ends at 44. Lines are numbered from 1 to 256,
    // not by the total count.
    void wrappedRingReadsTheLast256() {
        setNumberedRing(300);
        load();
        const QStringList lines = memo();
        QCOMPARE(lines.size(), 9 + 256);
        QVERIFY(lines[5].endsWith(QStringLiteral(": 300")));
        QVERIFY(lines[9].startsWith(QStringLiteral(" 1    ")));
        QVERIFY(lines[9].endsWith(QStringLiteral("новый адрес: 45")));
        // Slot 255 is 210 records after slot 45, so the wrap to slot 0 falls between this line and
        // the next.
        QVERIFY(lines[9 + 210].endsWith(QStringLiteral("новый адрес: 255")));
        QVERIFY(lines[9 + 211].endsWith(QStringLiteral("новый адрес: 0")));
        QVERIFY(lines.last().startsWith(QStringLiteral(" 256  ")));
        QVERIFY(lines.last().endsWith(QStringLiteral("новый адрес: 44")));
        const auto *bar = m_rig.child<QProgressBar>("BGRAFlashProgressBar1");
        // The bar's range is the number of records read, 256, and not the change count of 300.
        QCOMPARE(bar->maximum(), 256);
        QCOMPARE(bar->value(), 256);
        QVERIFY(bar->isHidden());
    }

    // The boundary case: 256 mod 256 is 0, so reading starts at slot 1 and slot 0 comes last. A
    // log of fewer changes starts at slot 0 instead.
    void fullRingStartsAfterTheNewest() {
        setNumberedRing(256);
        load();
        const QStringList lines = memo();
        QCOMPARE(lines.size(), 9 + 256);
        QVERIFY(lines[9].endsWith(QStringLiteral("новый адрес: 1")));
        QVERIFY(lines.last().endsWith(QStringLiteral("новый адрес: 0")));
    }

    // The record with day 255 keeps its number but shows neither date nor PC ID. It still counts
    // as progress, so the bar reaches 3, and the record after it is read as usual.
    void damagedRecordTakesItsLineAndTheLoadMovesOn() {
        setLog(3, {record(5), record(6, {}, 255), record(8)});
        load();
        const QStringList lines = memo();
        QCOMPARE(lines.size(), 12);
        QCOMPARE(lines[9], line(1, QStringLiteral("Калибровка по пустому баку")));
        QCOMPARE(lines[10], QStringLiteral(" 2    Ошибочная запись"));
        QCOMPARE(lines[11], line(3, QStringLiteral("Удаление тарировочной таблицы")));
        QCOMPARE(m_rig.child<QProgressBar>("BGRAFlashProgressBar1")->value(), 3);
    }

    // The summary is read before the dialog appears, so the header shows the 4 power-ons. The
    // status keeps the text of a load in progress, because this path ends without the completion
    // message.
    void emptyLogShowsTheDialog() {
        setLog(0, {}, 480, 4);
        load();
        QCOMPARE(m_rig.dlg.calls.size(), 1);
        const DialogCall call = m_rig.dlg.calls.first();
        QCOMPARE(call.icon, 1);
        QCOMPARE(call.title, QStringLiteral("Загрузка журнала"));
        QCOMPARE(call.text, QStringLiteral("Журнал пуст"));
        QCOMPARE(call.flags, 4);
        QCOMPARE(call.applyCaption, QStringLiteral("ОК"));
        const QStringList lines = memo();
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines[4], QStringLiteral("    Количество включений датчика: 4"));
        QCOMPARE(lines[5], QStringLiteral("    Количество изменений настроек датчика: 0"));
        QVERIFY(m_rig.statusIs(StatInfo, QStringLiteral("Загрузка журнала...")));
    }

    // With request 0x9A unanswered, the load ends with the header alone: no record line is
    // written, not even an error line as for a damaged record. The status still says that the load
    // is complete.
    void unreadableRecordEndsTheLoad() {
        setLog(3, {record(5), record(6), record(8)});
        m_rig.changeSensor(kAddress, [](sim::SensorModel &s) { s.ignore(0x9A); });
        load();
        QCOMPARE(memo().size(), 9);
        QVERIFY(m_rig.statusIs(StatInfo, QStringLiteral("Загрузка журнала завершена")));
        QVERIFY(m_rig.child<QProgressBar>("BGRAFlashProgressBar1")->isHidden());
    }

    // With 0x99 unanswered, the load ends before it touches the memo, so the earlier header and
    // record stay. In the case above, where only 0x9A fails, the header is written afresh.
    void unreadableSummaryKeepsTheMemo() {
        setLog(1, {record(5)});
        load();
        const QStringList before = memo();
        m_rig.changeSensor(kAddress, [](sim::SensorModel &s) { s.ignore(0x99); });
        load();
        QCOMPARE(memo(), before);
        QVERIFY(m_rig.statusIs(StatInfo, QStringLiteral("Загрузка журнала завершена")));
    }

    // Without a connection the load reports an error in the status and leaves the memo as it was.
    void loadWithoutSensor() {
        m_rig.dut.Connected = false;
        const QStringList before = memo();
        load();
        QVERIFY(m_rig.statusIs(StatError, QStringLiteral("Нет связи с датчиком.")));
        QCOMPARE(memo(), before);
    }

    void loadDuringATransferDoesNothing() {
        setLog(1, {record(5)});
        m_rig.window->SetTransferBusy(true);
        // Clicked directly, because load() also checks that no transfer is running, and here one
        // is set on purpose. A load would have brought the memo to ten lines.
        m_rig.click("MBtnLogLoad");
        QCOMPARE(memo().size(), 9);
        m_rig.window->SetTransferBusy(false);
    }

    // Clicks on the language label during a load: the whole log is read under one header, then one
    // switch writes it again in the new language.
    void languageSwitchWaitsForTheLoad_data() {
        QTest::addColumn<int>("clicks");
        QTest::newRow("one click") << 1;
        QTest::newRow("two clicks") << 2;
    }
    // The bar's valueChanged signal serves as a hook into the middle of the load: the clicks come
    // at the third record, and the label and memo are noted at each step.
    void languageSwitchWaitsForTheLoad() {
        QFETCH(int, clicks);
        constexpr int kRecords = 40;
        setNumberedRing(kRecords);
        auto *label = m_rig.child<QLabel>("LbChangeLang");
        QStringList labels;
        QStringList lastLoaded;
        connect(m_rig.child<QProgressBar>("BGRAFlashProgressBar1"), &QProgressBar::valueChanged, this,
                [&](int value) {
                    if (value == 3)
                        for (int i = 0; i < clicks; ++i)
                            QTest::mouseClick(label, Qt::LeftButton);
                    labels << label->text();
                    lastLoaded = memo();
                });
        load();
        // Exactly one step per record, and the label never changes on the way. It names the
        // language a click would switch to, so "EN" means that the window is still in Russian.
        QCOMPARE(labels, QStringList(kRecords, QStringLiteral("EN")));
        // At the bar's last step the memo already holds all 40 records, so each line is written
        // before the bar counts it.
        QCOMPARE(lastLoaded.size(), 9 + kRecords);
        QCOMPARE(lastLoaded[1], QStringLiteral("          Журнал изменения настроек датчика: "));
        QVERIFY(lastLoaded.last().endsWith(QStringLiteral("новый адрес: 39")));
        // The switch comes after the load, from the event loop, so the test has to wait. "RU" is
        // expected for two clicks as well: they make one switch and do not cancel each other.
        QTRY_COMPARE(label->text(), QStringLiteral("RU"));
        QCOMPARE(msg(msg_log_line1), QStringLiteral("          Sensor settings change log: "));
        QCOMPARE(memo().size(), 9 + kRecords);
        QCOMPARE(memo()[1], msg(msg_log_line1));
        QVERIFY(memo().last().endsWith(QStringLiteral("Sensor address changed, new address: 39")));
        QCOMPARE(m_rig.window->StoredLang(), QStringLiteral("EN"));
        // Without a transfer the label switches at once again.
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(label->text(), QStringLiteral("EN"));
        // Back in Russian, the memo must match the one noted at the last step of the load, line
        // for line.
        QCOMPARE(memo(), lastLoaded);
    }

    // A loaded log survives language switches: the same records, written in the new language,
    // whichever page is shown; back in Russian it reads exactly as loaded.
    void languageSwitchKeepsTheLoadedLog_data() {
        QTest::addColumn<bool>("onLogPage");
        QTest::newRow("log page shown") << true;
        QTest::newRow("another page shown") << false;
    }
    // The load button is clicked by name, so the load works without entering the log page first.
    // The switch must rewrite the memo even when another page is in front.
    void languageSwitchKeepsTheLoadedLog() {
        QFETCH(bool, onLogPage);
        setLog(3, {record(5), record(12, {1}), record(14, {0})}, 12345, 3);
        if (onLogPage)
            m_rig.click("MBtnLog");
        load();
        const QStringList loaded = memo();
        QCOMPARE(loaded.size(), 12);
        if (!onLogPage)
            m_rig.click("MBtnGeneral");
        auto *label = m_rig.child<QLabel>("LbChangeLang");
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(label->text(), QStringLiteral("RU"));
        QStringList english = memo();
        QCOMPARE(english.size(), 12);
        QCOMPARE(english[1], QStringLiteral("          Sensor settings change log: "));
        // The wording must differ while the count of 3 stays: a summary left in Russian would pass
        // the second check alone.
        QVERIFY2(english[5] != loaded[5] && english[5].endsWith(u": 3"), qPrintable(english[5]));
        for (int i = 9; i < 12; ++i) {
            QVERIFY2(english[i] != loaded[i], qPrintable(english[i]));
            // Six characters are the leading space and the five-wide number.
            QCOMPARE(english[i].left(6), loaded[i].left(6)); // the record's number
            QVERIFY(english[i].contains(u"  A1B2C3D4  "));
        }
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(memo(), loaded);
    }

    // The file dialog's title and filter are in the window's language.
    void saveChooserSpeaksTheLanguage_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("ru") << false
                            << QStringList{QStringLiteral("Сохранить журнал"),
                                           QStringLiteral("Текстовые файлы (*.txt)")};
        QTest::newRow("en") << true
                            << QStringList{QStringLiteral("Save the log"),
                                           QStringLiteral("Text files (*.txt)")};
    }
    // The chooser returns an empty path, so nothing is saved and only the texts it was given
    // matter.
    void saveChooserSpeaksTheLanguage() {
        QFETCH(bool, english);
        QFETCH(QStringList, texts);
        if (english)
            QTest::mouseClick(m_rig.child<QLabel>("LbChangeLang"), Qt::LeftButton);
        m_savePath.clear(); // cancelled
        m_rig.click("MBtnLogSave");
        QCOMPARE(m_chooserCalls, 1);
        QCOMPARE(m_chooserTexts, texts);
    }

    // A name typed without .txt gets it; one with it, or with another extension made .txt, is kept.
    void saveWritesTheLinesWithCrLf_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "журнал"
                                      << "журнал.txt";
        QTest::newRow(".txt") << "changes.txt"
                              << "changes.txt";
        // The extension is recognised in either case, and the name keeps the case in which it was
        // typed.
        QTest::newRow(".TXT") << "changes.TXT"
                              << "changes.TXT";
        // An unknown extension is kept and .txt is added after it, so "changes.log" becomes
        // "changes.log.txt" and not "changes.txt".
        QTest::newRow("another extension") << "changes.log"
                                           << "changes.log.txt";
    }
    void saveWritesTheLinesWithCrLf() {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        // The second record is damaged, so the file must carry its error line as well.
        setLog(2, {record(5), record(6, {}, 255)});
        load();
        m_savePath = m_rig.dirPath(typed);
        m_rig.click("MBtnLogSave");
        QCOMPARE(m_chooserCalls, 1);
        QCOMPARE(m_chooserTexts, QStringList({QStringLiteral("Сохранить журнал"),
                                              QStringLiteral("Текстовые файлы (*.txt)")}));
        // When the name was completed, no file may be left under the name as typed.
        if (typed != written)
            QVERIFY(!QFile::exists(m_savePath));
        QFile file(m_rig.dirPath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes, CrLfLines(memo()));
        // The memo's first line is empty, so the file begins with a line break, followed by the
        // indent of the title.
        QVERIFY(bytes.startsWith("\r\n          "));
        QVERIFY(bytes.endsWith(QStringLiteral("Ошибочная запись\r\n").toUtf8()));
        // Nine header lines and two records, each closed by CR LF, the last one included.
        QCOMPARE(bytes.count("\r\n"), 11);
        QVERIFY(m_rig.statusIs(StatSuccess, QStringLiteral("Журнал сохранен")));
    }

    // A log.txt there is replaced for the name "log" only when the user says so.
    void saveAsksBeforeReplacingTheCompletedName_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("replace") << int(DlgApplied);
        QTest::newRow("keep") << int(DlgCancelled);
    }
    // The chooser returns "log", and the page completes it to the name of a file that exists, so
    // the page itself has to ask. Nothing was loaded, so the replaced file holds just the header.
    void saveAsksBeforeReplacingTheCompletedName() {
        QFETCH(int, answer);
        const QString existing = m_rig.dirPath(QStringLiteral("log.txt"));
        QFile old(existing);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("kept\r\n");
        old.close();
        m_savePath = m_rig.dirPath(QStringLiteral("log"));
        m_rig.dlg.answer = answer;
        m_rig.click("MBtnLogSave");
        QCOMPARE(m_rig.dlg.calls.size(), 1);
        QCOMPARE(m_rig.dlg.calls[0].text, QStringLiteral("Файл «log.txt» уже существует. Заменить его?"));
        QFile file(existing);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), answer == DlgApplied ? CrLfLines(memo()) : QByteArray("kept\r\n"));
        // Both sides are booleans: the success message must appear when the user agreed and must
        // be absent when the user refused.
        QCOMPARE(m_rig.statusText() == QStringLiteral("Журнал сохранен"), answer == DlgApplied);
        QVERIFY(!QFile::exists(m_savePath));
    }

    // Three ways to save nothing: an empty path from the chooser, a path in a folder that does not
    // exist, and a click during a transfer.
    void saveCancelledOrRefused() {
        m_rig.click("MBtnLogSave");
        QCOMPARE(m_chooserCalls, 1);
        QVERIFY(m_rig.statusText() != QStringLiteral("Журнал сохранен"));
        m_savePath = m_rig.dirPath(QStringLiteral("missing/log.txt"));
        m_rig.click("MBtnLogSave");
        // Named, with the system's reason, in the words Qt gives it in the window's language.
        QFile missing(m_savePath);
        // The test opens the same path itself, so that the expected reason has the wording of the
        // system and language it runs on.
        QVERIFY(!missing.open(QIODevice::WriteOnly));
        QVERIFY2(m_rig.statusIs(StatError,
                                QStringLiteral("Ошибка работы с файлом: log.txt: ") + missing.errorString()),
                 qPrintable(m_rig.statusText()));
        m_rig.window->SetTransferBusy(true);
        m_rig.click("MBtnLogSave");
        // Still two calls: during a transfer the click does not even open the chooser.
        QCOMPARE(m_chooserCalls, 2);
        m_rig.window->SetTransferBusy(false);
    }
};

// The page consists of widgets, so the test needs a full application object and not the GUI-less
// main. The .moc file is included below because a Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestLogPage)
#include "tst_log_page.moc"
