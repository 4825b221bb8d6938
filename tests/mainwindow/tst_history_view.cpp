// The service history window's logic without its widgets: the filter fields as the history's query,
// the table of entries, an entry's detail text and table, and the passport of the state an entry
// leaves.

#include "mainwindow/logic/HistoryView.h"

#include <QTest>
#include <QTimeZone>

using namespace orsa;

namespace {

// Builds the entry the tests start from: each identity field gets a fixed value that later checks
// compare literally, such as serial number 4242 or port /dev/ttyUSB0. The firmware details and the
// tare table are not set here, so a test that needs them fills entry.change itself. The changes
// are taken by value and moved in, which leaves the caller's braced list free to be a temporary.
HistoryEntry entryOf(ChangeOperation operation, ChangeResult result, QList<ValueChange> changes = {}) {
    HistoryEntry entry;
    entry.id = NewHistoryEntryId();
    // The time is in UTC, so a check of a shown or printed time has to go through toLocalTime()
    // and holds in whatever zone the test machine runs.
    entry.time = QDateTime(QDate(2026, 5, 14), QTime(9, 30), Qt::UTC);
    entry.pcId = QStringLiteral("A1B2C3D4 bench-7");
    entry.engineer = QStringLiteral("Петров");
    entry.program = QStringLiteral("orsa-configurator");
    entry.programVersion = QStringLiteral("2.1.0");
    entry.port = QStringLiteral("/dev/ttyUSB0");
    entry.serialNumber = 4242;
    entry.address = 3;
    entry.firmware = QStringLiteral("3.07");
    entry.vehicle = QStringLiteral("КамАЗ А123ВС");
    entry.tank = QStringLiteral("бак 1");
    entry.change.operation = operation;
    entry.change.result = result;
    entry.change.changes = std::move(changes);
    return entry;
}

} // namespace

class TestHistoryView : public QObject {
    Q_OBJECT

private slots:
    // The two expected columns are separate because a refused text and an empty one both leave the
    // filter without a serial number. The refused flag alone tells "nothing was asked" from "this
    // could not be read".
    void serialNumberField_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<qlonglong>("serial"); // -1: no bound
        QTest::newRow("empty") << "" << false << -1LL;
        QTest::newRow("blanks") << "   " << false << -1LL;
        QTest::newRow("number") << "4242" << false << 4242LL;
        QTest::newRow("with blanks") << " 17 " << false << 17LL;
        // 4294967295 is 2^32 - 1, the largest 32-bit unsigned number. The next row is one higher
        // and must be refused, not wrapped round to 0.
        QTest::newRow("largest") << "4294967295" << false << 4294967295LL;
        QTest::newRow("too large") << "4294967296" << true << -1LL;
        QTest::newRow("letters") << "42a" << true << -1LL;
        QTest::newRow("sign") << "-5" << true << -1LL;
        QTest::newRow("plus") << "+5" << true << -1LL;
        // QChar::isDigit() is true for both of these characters, yet the row is refused, so a
        // digit check resting on that call alone would fail here.
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("٤٢") << true << -1LL;
    }
    void serialNumberField() {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(qlonglong, serial);
        HistoryFilterFields fields;
        fields.serial = typed;
        // The blanks around the name are there on purpose: the last check expects them trimmed,
        // and it runs for the refused serial numbers too.
        fields.engineer = QStringLiteral(" Петров ");
        const HistoryFilterCheck check = HistoryFilterOf(fields);
        QCOMPARE(check.serialRefused, refused);
        // QCOMPARE leaves the function when it fails, so the dereference below is reached only
        // when the optional does hold a value. For the rows with -1 this comparison is the whole
        // check of the number.
        QCOMPARE(check.filter.serialNumber.has_value(), serial >= 0);
        if (serial >= 0)
            QCOMPARE(qlonglong(*check.filter.serialNumber), serial);
        // A refused serial number loses nothing else of the filter.
        QCOMPARE(check.filter.engineer, QStringLiteral("Петров"));
    }

    // The dates are whole days of the engineer's own clock, both ends included.
    void datesAreWholeLocalDays() {
        // The filter's bounds are compared after a conversion back to local time. Comparing them
        // as UTC would tie the expected values to one time zone.
        HistoryFilterFields fields;
        fields.since = QDate(2026, 5, 1);
        fields.until = QDate(2026, 5, 14);
        fields.operation = ChangeOperation::TareWrite;
        const HistoryFilter filter = HistoryFilterOf(fields).filter;
        // The bounds are kept in UTC, like the entry times that entryOf makes, though the user
        // picked local dates.
        QCOMPARE(filter.since.timeSpec(), Qt::UTC);
        QCOMPARE(filter.since.toLocalTime(), QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
        QCOMPARE(filter.until.toLocalTime().date(), QDate(2026, 5, 14));
        // Hour and minute alone are pinned, so the bound may fall on any second of 23:59. What
        // matters is that an entry made at 18:00 on 14 May still lies before it.
        QCOMPARE(filter.until.toLocalTime().time().hour(), 23);
        QCOMPARE(filter.until.toLocalTime().time().minute(), 59);
        QCOMPARE(filter.operation, std::optional(ChangeOperation::TareWrite));
        // Fields left at their defaults set no limit: an invalid QDateTime or an empty optional
        // stands for an open bound, so code reading the filter must test for these before
        // comparing.
        const HistoryFilter open = HistoryFilterOf({}).filter;
        QVERIFY(!open.since.isValid() && !open.until.isValid() && !open.operation);
    }

    // The two entries differ in operation, result and installation, so a row or column mixed up by
    // the model shows as a wrong text. Operation names and the column title are compared
    // literally, as the user reads them.
    void tableModel() {
        HistoryTableModel model;
        HistoryEntry first = entryOf(ChangeOperation::Address, ChangeResult::Done);
        HistoryEntry second = entryOf(ChangeOperation::FactoryReset, ChangeResult::Failed);
        // With vehicle and tank both empty the installation cell must be empty as well. A plain
        // join would leave a lone ", " there.
        second.vehicle.clear();
        second.tank.clear();
        model.setEntries({first, second});
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), int(HistoryTableModel::ColCount));
        // An invalid QVariant also becomes an empty string here, which is why the check for a row
        // outside the table asks isValid() itself.
        const auto cell = [&](int row, int column) {
            return model.data(model.index(row, column)).toString();
        };
        QCOMPARE(cell(0, HistoryTableModel::ColSerial), QStringLiteral("4242"));
        QCOMPARE(cell(0, HistoryTableModel::ColInstallation), QStringLiteral("КамАЗ А123ВС, бак 1"));
        QCOMPARE(cell(1, HistoryTableModel::ColInstallation), QString());
        QCOMPARE(cell(0, HistoryTableModel::ColOperation), QStringLiteral("Смена адреса"));
        QCOMPARE(cell(1, HistoryTableModel::ColOperation), QStringLiteral("Сброс к заводским настройкам"));
        QCOMPARE(cell(1, HistoryTableModel::ColResult), ChangeResultText(ChangeResult::Failed));
        QCOMPARE(cell(0, HistoryTableModel::ColEngineer), QStringLiteral("Петров"));
        QCOMPARE(cell(0, HistoryTableModel::ColPort), QStringLiteral("/dev/ttyUSB0"));
        // Shown in local time, as the engineer's clock has it.
        QCOMPARE(cell(0, HistoryTableModel::ColTime),
                 first.time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
        QCOMPARE(model.headerData(HistoryTableModel::ColResult, Qt::Horizontal).toString(),
                 QStringLiteral("Результат"));
        // The id shows which entry came back, and that rows keep the order given to setEntries. A
        // row outside the list, on either side, gives an empty result, so callers must test it
        // before use.
        QCOMPARE(model.entryAt(1)->id, second.id);
        QVERIFY(!model.entryAt(2));
        QVERIFY(!model.entryAt(-1));
        QVERIFY(!model.data(model.index(5, 0)).isValid());
    }

    // Each row names the kind of entry that detailText builds, the pieces its text must contain
    // and those it must not. The pieces are looked up one by one, so their order and further lines
    // are left open. The first piece ends at the dash because the result's wording follows it.
    void detailText_data() {
        QTest::addColumn<int>("kind"); // 0 settings, 1 firmware, 2 table written, 3 table cleared
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("settings, partly done")
            << 0
            << QStringList{QStringLiteral("Запись настроек — "),
                           QStringLiteral("Скорость линии: 19200 → 38400"),
                           QStringLiteral("Время усреднения: 4 → 7"),
                           QStringLiteral("Инженер: Петров"),
                           QStringLiteral("Порт: /dev/ttyUSB0"),
                           QStringLiteral("Серийный номер: 4242"),
                           QStringLiteral("Транспорт, бак: КамАЗ А123ВС, бак 1"),
                           QStringLiteral("Программа: orsa-configurator 2.1.0")}
            << QStringList{QStringLiteral("Файл прошивки"), QStringLiteral("Тарировочная таблица")};
        // This entry has a firmware record but no changed values, so the word "Изменено" must not
        // turn up in its text.
        QTest::newRow("firmware") << 1
                                  << QStringList{QStringLiteral("Файл прошивки: orsa-3.08.bin"),
                                                 QStringLiteral("Размер, байт: 15360"),
                                                 QStringLiteral("SHA-256: 9f86d081"),
                                                 QStringLiteral("Версия до и после: 3.07 → 3.08")}
                                  << QStringList{QStringLiteral("Изменено")};
        // The written and the cleared table exclude each other's wording: three points give
        // "строк: 3" and no "очищена", an empty table the reverse.
        QTest::newRow("table written") << 2 << QStringList{QStringLiteral("Тарировочная таблица, строк: 3")}
                                       << QStringList{QStringLiteral("очищена")};
        QTest::newRow("table cleared") << 3 << QStringList{QStringLiteral("Тарировочная таблица очищена")}
                                       << QStringList{QStringLiteral("строк:")};
    }
    void detailText() {
        QFETCH(int, kind);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, absent);
        HistoryEntry entry;
        switch (kind) {
        case 0:
            // Each change is a key, the old value and the new one. The text must replace the key
            // by its caption: "speed", 19200, 38400 comes out as "Скорость линии: 19200 → 38400".
            entry = entryOf(ChangeOperation::Settings, ChangeResult::Partial,
                            {{QStringLiteral("speed"), QStringLiteral("19200"), QStringLiteral("38400")},
                             {QStringLiteral("filter"), QStringLiteral("4"), QStringLiteral("7")}});
            break;
        case 1:
            entry = entryOf(ChangeOperation::Firmware, ChangeResult::Done);
            // The values go in by position: file name, size in bytes, checksum, version before,
            // version after. Swapping the last two would print "3.08 → 3.07".
            entry.change.firmware = FirmwareChange{QStringLiteral("orsa-3.08.bin"), 15360, "9f86d081",
                                                   QStringLiteral("3.07"), QStringLiteral("3.08")};
            break;
        case 2:
            entry = entryOf(ChangeOperation::TareWrite, ChangeResult::Done);
            entry.change.hasTable = true;
            entry.change.table = {{0, 30}, {100, 900}, {200, 1800}};
            break;
        default:
            // A cleared table is recorded as hasTable with no points in the list. The flag is what
            // separates it from an entry that has no table at all.
            entry = entryOf(ChangeOperation::TareClear, ChangeResult::Done);
            entry.change.hasTable = true;
            break;
        }
        const QString text = HistoryDetailText(entry);
        for (const QString &line : lines)
            QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral(" not in:\n") + text));
        for (const QString &line : absent)
            QVERIFY2(!text.contains(line), qPrintable(line + QStringLiteral(" in:\n") + text));
    }

    // Walks one entry through the three states of its table: none recorded, two points, and
    // recorded but empty.
    void tableDrawn() {
        HistoryEntry entry = entryOf(ChangeOperation::TareWrite, ChangeResult::Done);
        // The operation alone is not enough: a TareWrite entry without hasTable gives no table to
        // draw.
        QVERIFY(!HistoryTableOf(entry));
        entry.change.hasTable = true;
        entry.change.table = {{0, 30}, {150, 2100}};
        const std::optional<TareTable> table = HistoryTableOf(entry);
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 2);
        // Text rows count from 1, so row 2 is the second pair, {150, 2100}. Within a pair the
        // volume comes first and the sensor's value second.
        QCOMPARE(table->text(2, TareColVolume), QStringLiteral("150"));
        QCOMPARE(table->text(2, TareColValue), QStringLiteral("2100"));
        entry.change.table.clear();
        // An empty list with the flag still set yields the cleared table, not an empty optional,
        // so a window can draw the cleared state.
        QCOMPARE(*HistoryTableOf(entry), TareTable::cleared());
    }

    // The passport of an entry's state: the calibration the records up to it left, none after it.
    void passportOfAnEntry() {
        // The snapshot gives the starting values, an empty point of 1000 and a full point of 0,
        // where 0 means the point is not taken. entryOf gives all the entries here the same time,
        // so their times cannot tell which came first.
        HistoryEntry snapshot = entryOf(ChangeOperation::Snapshot, ChangeResult::Done,
                                        {{QStringLiteral("freqEmpty"), QString(), QStringLiteral("1000")},
                                         {QStringLiteral("freqFull"), QString(), QStringLiteral("0")}});
        HistoryEntry full =
            entryOf(ChangeOperation::Calibration, ChangeResult::Done,
                    {{QStringLiteral("freqFull"), QStringLiteral("0"), QStringLiteral("5200")}});
        // A refused change must not count: the passport of this very entry still has to say 1000,
        // although the entry names 1100.
        HistoryEntry refused =
            entryOf(ChangeOperation::ManualCalibration, ChangeResult::Refused,
                    {{QStringLiteral("freqEmpty"), QStringLiteral("1000"), QStringLiteral("1100")}});
        HistoryEntry later =
            entryOf(ChangeOperation::Calibration, ChangeResult::Done,
                    {{QStringLiteral("freqEmpty"), QStringLiteral("1000"), QStringLiteral("0")}});
        // Address 7 differs from the entry's address 3 on purpose. It shows that address, settings
        // and table come from the profile, while serial number, firmware version, vehicle and
        // engineer come from the entry.
        SensorProfile profile;
        profile.settings.speed = 19200;
        profile.address = 7;
        profile.table = {{0, 30}, {80, 4000}};
        const QList<HistoryEntry> entries{snapshot, full, refused, later};

        // Traced through the list: the snapshot gives 1000 and 0, the calibration raises the full
        // point to 5200, the refused change is passed over, and the later reset lies beyond the
        // chosen entry. The result is 1000 and 5200.
        const PassportData data = HistoryPassportData(refused, profile, entries);
        QCOMPARE(data.serialNumber, 4242u);
        QCOMPARE(data.fwVersion, QStringLiteral("3.07"));
        QCOMPARE(data.address, uint8_t(7));
        QCOMPARE(data.settings.speed, 19200u);
        QCOMPARE(data.table.size(), 2);
        QCOMPARE(data.freqEmpty, 1000u);
        QCOMPARE(data.freqFull, 5200u);
        // Bit 0 stands for the empty point and bit 1 for the full one, so both taken make 0x03.
        QCOMPARE(data.calibState, uint8_t(0x03));
        QCOMPARE(data.fields.vehicle, QStringLiteral("КамАЗ А123ВС"));
        QCOMPARE(data.fields.engineer, QStringLiteral("Петров"));
        QCOMPARE(data.date, refused.time.toLocalTime());

        // At the snapshot only the empty point was taken.
        const PassportData first = HistoryPassportData(snapshot, profile, entries);
        QCOMPARE(first.calibState, uint8_t(0x01));
        // Later the empty point was reset.
        const PassportData last = HistoryPassportData(later, profile, entries);
        // With the empty point back at 0 and the full one still at 5200, bit 1 alone is left.
        QCOMPARE(last.calibState, uint8_t(0x02));
        // A point taken on the tank, then the whole calibration reset.
        HistoryEntry taken = entryOf(ChangeOperation::Calibration, ChangeResult::Done,
                                     {{QStringLiteral("calibration"), QString(), QStringLiteral("empty")}});
        // These two entries use the key "calibration" with a word in place of a frequency, so the
        // state has to follow from the word: "empty" sets bit 0, "reset" clears both bits.
        HistoryEntry reset = entryOf(ChangeOperation::Calibration, ChangeResult::Done,
                                     {{QStringLiteral("calibration"), QString(), QStringLiteral("reset")}});
        // The list begins with the entry that set the empty point to 0 and has no entry for the
        // full point. The state is therefore 0 at first, 0x01 after the point is taken and 0 again
        // after the reset.
        const QList<HistoryEntry> onTank{later, taken, reset};
        QCOMPARE(HistoryPassportData(taken, profile, onTank).calibState, uint8_t(0x01));
        QCOMPARE(HistoryPassportData(reset, profile, onTank).calibState, uint8_t(0));
    }
};

// No widget is created here, so an application object without a GUI is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(TestHistoryView)
#include "tst_history_view.moc"
