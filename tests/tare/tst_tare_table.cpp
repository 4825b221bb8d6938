// The screen table of the tare page: cell numbers, the key filter, adding, inserting and deleting
// rows with their numbering.

#include "tare/TareCell.h"
#include "tare/TareEdit.h"
#include "tare/TareTable.h"
#include "tests/support/TareTables.h"

#include <QTest>

using namespace orsa;
using orsa::testing::tableOf;

// Lets QTest columns and QFETCH carry whole tables. The macro has to stand outside any namespace
// and ahead of the first use of the type in a column.
Q_DECLARE_METATYPE(orsa::TareTable)

namespace {

// Fills the table to its capacity with rising rows: 0:100, 10:101, 20:102 and so on. The volumes
// are valid numbers, so a refusal to add a row can be put down to the lack of room.
TareTable fullTable() {
    QStringList items;
    for (int i = 0; i < kTareMaxRows; ++i)
        items << QStringLiteral("%1:%2").arg(i * 10).arg(100 + i);
    return tableOf(items);
}

// Goes through text(), whose rows count from 1, because the number column is not among the fields
// of a stored row that these tests use.
QStringList numbersOf(const TareTable &table) {
    QStringList numbers;
    for (int r = 1; r <= table.rowCount(); ++r)
        numbers << table.text(r, TareColNumber);
    return numbers;
}

// Reads the stored rows directly and keeps empty volumes as empty strings, so an inserted blank
// row shows up at its place.
QStringList volumesOf(const TareTable &table) {
    QStringList volumes;
    for (const TareRow &row : table.rows())
        volumes << row.volume;
    return volumes;
}

} // namespace

// Tests the table and the functions around it purely in memory. Checks on a single cell come
// first, then the two ways of adding a measured row, at the end for a filling and at the top for a
// draining, and last the plain edits. Each case works on its own table, so the order of the tests
// does not matter. Rows and marks count from 1, and 0 in a mark means that no cell is marked.
class TareTableTest : public QObject {
    Q_OBJECT

private slots:
    // Asking for row 2 of a one-row table gives an empty text and not a failure, so reading just
    // past the end is allowed.
    void startsWithOneRowZeroThirty() {
        const TareTable table;
        QCOMPARE(table.rowCount(), 1);
        QCOMPARE(table.text(1, TareColNumber), QStringLiteral("1"));
        QCOMPARE(table.text(1, TareColVolume), QStringLiteral("0"));
        QCOMPARE(table.text(1, TareColValue), QStringLiteral("30"));
        QCOMPARE(table.text(2, TareColVolume), QString());
    }

    // A table has at least one row even when it holds no data. Building one from no rows therefore
    // gives the cleared table, not one with zero rows.
    void clearedTableHasOneEmptyRow() {
        const TareTable table = TareTable::cleared();
        QCOMPARE(table.rowCount(), 1);
        QCOMPARE(table.rows().first(), TareRow{});
        QCOMPARE(TareTable::fromRows({}), table);
    }

    // Rows beyond the capacity are dropped without any report, so a caller who must not lose rows
    // has to count them first.
    void fromRowsKeepsAtMostTheSensorCapacity() {
        QList<TareRow> rows(200, TareRow{QStringLiteral("1"), QStringLiteral("2")});
        QCOMPARE(TareTable::fromRows(rows).rowCount(), kTareMaxRows);
    }

    // Every refused text expects the number 0, because the test compares the value in those cases
    // too.
    void cellNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("problem");
        QTest::addColumn<int>("number");
        const int ok = int(TareCellProblem::None);
        const int notNumber = int(TareCellProblem::NotNumber);
        const int tooLarge = int(TareCellProblem::TooLarge);
        QTest::newRow("zero") << "0" << ok << 0;
        QTest::newRow("plain") << "1500" << ok << 1500;
        QTest::newRow("leading zeros") << "007" << ok << 7;
        QTest::newRow("largest word") << "65535" << ok << 65535;
        // Eight characters, yet in range: the value decides and not the length of the text.
        QTest::newRow("leading zeros before the largest word") << "00065535" << ok << 65535;
        QTest::newRow("65536 is refused, not wrapped to 0") << "65536" << tooLarge << 0;
        QTest::newRow("70000 is refused, not narrowed to 4464") << "70000" << tooLarge << 0;
        // Digits alone are a number however many there are. The text is too large, not malformed,
        // even where it overflows the integer types.
        QTest::newRow("beyond any integer") << "99999999999999999999999" << tooLarge << 0;
        QTest::newRow("empty") << "" << int(TareCellProblem::Missing) << 0;
        QTest::newRow("letters") << "12a" << notNumber << 0;
        // The digits pass the limit before the letter comes. The whole text has to be looked at,
        // since stopping at the overflow would report TooLarge.
        QTest::newRow("digits then letters of a large number") << "70000x" << notNumber << 0;
        QTest::newRow("minus sign") << "-5" << notNumber << 0;
        QTest::newRow("plus sign") << "+5" << notNumber << 0;
        QTest::newRow("blank inside") << "1 5" << notNumber << 0;
        // Blanks are not trimmed at this level. A caller that wants to allow them has to remove
        // them before the check.
        QTest::newRow("leading blank") << " 5" << notNumber << 0;
        QTest::newRow("decimal point") << "1500.0" << notNumber << 0;
        // Unicode counts these characters as digits, so a test with QChar::isDigit would let them
        // through. Just '0' to '9' are accepted.
        QTest::newRow("non-Latin digits") << QStringLiteral("\u0661\u0662") << notNumber << 0;
    }

    // Holds three functions to one answer. parseTareNumber has a value exactly when the check
    // finds no problem, and tareExportNumber turns a refused text into 0, which cannot be told
    // from a real zero afterwards.
    void cellNumber() {
        QFETCH(QString, text);
        QFETCH(int, problem);
        QFETCH(int, number);
        const TareNumber checked = checkTareNumber(text);
        QCOMPARE(int(checked.problem), problem);
        QCOMPARE(int(checked.value), number);
        QCOMPARE(parseTareNumber(text).has_value(), checked.ok());
        QCOMPARE(int(tareExportNumber(text)), number);
    }

    // A row takes a volume up to 59999 (from 60000 on the sensor takes the row for an empty one) and
    // a value up to 65535.
    void cellLimits_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("problem");
        const int ok = int(TareCellProblem::None);
        const int tooLarge = int(TareCellProblem::TooLarge);
        const int volume = int(TareColVolume);
        const int value = int(TareColValue);
        QTest::newRow("volume 59999") << volume << "59999" << ok;
        // The limit applies to the value after leading zeros are dropped, so the extra digit
        // neither hides the 60000 nor changes the reason for refusing it.
        QTest::newRow("volume 060000") << volume << "060000" << tooLarge;
        QTest::newRow("volume 60000 marks an empty row") << volume << "60000" << tooLarge;
        QTest::newRow("volume 65535") << volume << "65535" << tooLarge;
        QTest::newRow("volume 70000") << volume << "70000" << tooLarge;
        QTest::newRow("volume no number") << volume << "6e4" << int(TareCellProblem::NotNumber);
        QTest::newRow("volume empty") << volume << "" << int(TareCellProblem::Missing);
        // The same text is refused as a volume and accepted as a sensor value, so the column must
        // be passed along with the text.
        QTest::newRow("value 60000") << value << "60000" << ok;
        QTest::newRow("value 65535") << value << "65535" << ok;
        QTest::newRow("value 65536") << value << "65536" << tooLarge;
    }
    void cellLimits() {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(int, problem);
        const TareNumber checked = checkTareCell(column, text);
        QCOMPARE(int(checked.problem), problem);
        // A refused cell's value is left unchecked here; the comparison with the text makes sense
        // only for a number that was accepted.
        if (checked.ok())
            QCOMPARE(QString::number(checked.value), QString::number(text.toInt()));
    }

    void problemTexts_data() {
        QTest::addColumn<int>("problem");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // A missing cell is described without quoting it, as there is no text to show.
        QTest::newRow("volume missing") << int(TareCellProblem::Missing) << int(TareColVolume) << ""
                                        << "строка 4: нет объёма";
        QTest::newRow("value missing") << int(TareCellProblem::Missing) << int(TareColValue) << ""
                                       << "строка 4: нет значения датчика";
        // The upper limit named in the message belongs to the column: 59999 for a volume, 65535
        // for a value.
        QTest::newRow("volume no number") << int(TareCellProblem::NotNumber) << int(TareColVolume) << "1x"
                                          << "строка 4: объём «1x» — не целое число от 0 до 59999";
        QTest::newRow("volume too large")
            << int(TareCellProblem::TooLarge) << int(TareColVolume) << "60000"
            << "строка 4: объём 60000 больше 59999 л: такую строку датчик считает пустой";
        QTest::newRow("value too large") << int(TareCellProblem::TooLarge) << int(TareColValue) << "65536"
                                         << "строка 4: значение датчика 65536 больше 65535";
        // The one problem here that depends on another row. 40 is a valid value by itself, but the
        // row above has 50, and the message gives both.
        QTest::newRow("value not rising")
            << int(TareCellProblem::NotRising) << int(TareColValue) << "40"
            << "строка 4: значение датчика 40 не больше значения строки выше (50)";
        // A damaged cell is quoted by its first 40 characters.
        const QString digits = QString(900000, u'9');
        // Forty digits followed by the single ellipsis character, which shows that the text goes
        // on. Without the cut the message would be 900 000 characters long.
        const QString cut = QString(40, u'9') + QChar(0x2026);
        QTest::newRow("volume of 900 000 digits")
            << int(TareCellProblem::TooLarge) << int(TareColVolume) << digits
            << "строка 4: объём " + cut + " больше 59999 л: такую строку датчик считает пустой";
        // One character over the limit, so the last letter gives way to the ellipsis. The
        // quotation marks still close after it.
        QTest::newRow("value of 41 letters")
            << int(TareCellProblem::NotNumber) << int(TareColValue) << QString(41, u'x')
            << "строка 4: значение датчика «" + QString(40, u'x') + QChar(0x2026) +
                   "» — не целое число от 0 до 65535";
        // Exactly at the limit: nothing is cut and no ellipsis is added.
        QTest::newRow("value of 40 letters is whole")
            << int(TareCellProblem::NotNumber) << int(TareColValue) << QString(40, u'x')
            << "строка 4: значение датчика «" + QString(40, u'x') + "» — не целое число от 0 до 65535";
    }

    // Each names the row and the text; "50" is the row before's.
    void problemTexts() {
        // The row number is 4 and the previous value "50" in every case. Problems that do not
        // concern the row above must leave that value out of their text.
        QFETCH(int, problem);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(tareRowProblemText(4, TareCellProblem(problem), column, text, QStringLiteral("50")),
                 expected);
    }

    void keyFilter_data() {
        QTest::addColumn<QChar>("key");
        QTest::addColumn<bool>("accepted");
        for (char digit = '0'; digit <= '9'; ++digit)
            QTest::addRow("digit %c", digit) << QChar(digit) << true;
        // Backspace arrives as a character of its own, code 8. It has to pass the filter, or a
        // typed digit could not be erased.
        QTest::newRow("backspace") << QChar(8) << true;
        QTest::newRow("letter") << QChar(u'a') << false;
        QTest::newRow("Cyrillic letter") << QChar(u'ж') << false;
        QTest::newRow("minus") << QChar(u'-') << false;
        QTest::newRow("space") << QChar(u' ') << false;
        QTest::newRow("point") << QChar(u'.') << false;
        QTest::newRow("delete") << QChar(127) << false;
        // Refused as in cellNumber, so typing and checking agree on which characters are digits.
        QTest::newRow("Arabic-Indic digit") << QChar(0x0663) << false;
    }

    void keyFilter() {
        QFETCH(QChar, key);
        QFETCH(bool, accepted);
        QCOMPARE(isTareKeyAccepted(key), accepted);
    }

    // The new volume is the last row's volume plus the step. For a refusal the new texts stay
    // empty and markRow names the row whose volume is at fault, or 0 where none is.
    void addRow_data() {
        QTest::addColumn<TareTable>("table");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("sensorValue"); // -1: neither N nor F chosen
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("newVolume");
        QTest::addColumn<QString>("newValue");
        QTest::addColumn<int>("markRow");

        const int added = int(AddRowStatus::Added);
        QTest::newRow("995 plus 5") << tableOf({"990:10", "995:20"}) << 5 << 1234 << added << "1000"
                                    << "1234" << 0;
        // A step of 0 is allowed here and gives two rows with the same volume; adding does not
        // insist on a rising table.
        QTest::newRow("step 0 repeats the volume") << tableOf({"995:20"}) << 0 << 40 << added << "995"
                                                   << "40" << 0;
        // The row is added all the same, with its volume worked out and its value left empty for
        // the user to fill in.
        QTest::newRow("no value chosen") << tableOf({"10:20"}) << 5 << -1 << added << "15"
                                         << "" << 0;
        QTest::newRow("start-up table") << TareTable() << 5 << 31 << added << "5"
                                        << "31" << 0;
        // The fault is already in the table, so the status is BadLastVolume and not
        // VolumeTooLarge, which is kept for a sum that goes over the limit.
        QTest::newRow("last volume above a word")
            << tableOf({"70000:1"}) << 5 << 2 << int(AddRowStatus::BadLastVolume) << ""
            << "" << 1;
        QTest::newRow("last volume marks an empty row")
            << tableOf({"60000:1"}) << 5 << 2 << int(AddRowStatus::BadLastVolume) << ""
            << "" << 1;
        // 59994 + 5 = 59999, the largest volume a row may have, so the limit itself is still
        // accepted.
        QTest::newRow("sum up to 59999") << tableOf({"59994:1"}) << 5 << 2 << added << "59999"
                                         << "2" << 0;
        // 59995 + 5 = 60000 is one too many. The mark goes to row 2, the last existing row,
        // because the new one was never made.
        QTest::newRow("sum reaching 60000")
            << tableOf({"10:1", "59995:2"}) << 5 << 3 << int(AddRowStatus::VolumeTooLarge) << ""
            << "" << 2;
        // 59999 + 5537 = 65536, which would wrap to 0 in a 16-bit word and look like a valid
        // volume. The sum has to be compared with the limit before it is narrowed.
        QTest::newRow("sum past 65535")
            << tableOf({"10:1", "59999:2"}) << 5537 << 3 << int(AddRowStatus::VolumeTooLarge) << ""
            << "" << 2;
        // An empty volume is not taken as 0. There is nothing to add the step to, so the user is
        // sent to the empty cell.
        QTest::newRow("cleared table: empty volume")
            << TareTable::cleared() << 5 << 2 << int(AddRowStatus::BadLastVolume) << ""
            << "" << 1;
        QTest::newRow("last volume no number")
            << tableOf({"10:1", "x:2"}) << 5 << 2 << int(AddRowStatus::BadLastVolume) << ""
            << "" << 2;
        // No cell is at fault here, so nothing is marked.
        QTest::newRow("table full") << fullTable() << 5 << 2 << int(AddRowStatus::TableFull) << ""
                                    << "" << 0;
    }

    void addRow() {
        QFETCH(TareTable, table);
        QFETCH(int, step);
        QFETCH(int, sensorValue);
        QFETCH(int, status);
        QFETCH(QString, newVolume);
        QFETCH(QString, newValue);
        QFETCH(int, markRow);

        // addMeasuredRow changes the table in place, so a copy is needed to show that a refusal
        // left it untouched.
        const TareTable before = table;
        // The data column is a plain int, so -1 stands in for "no value" and becomes an empty
        // optional here.
        const std::optional<uint16_t> value =
            sensorValue < 0 ? std::nullopt : std::optional<uint16_t>(uint16_t(sensorValue));
        const AddRowResult result = addMeasuredRow(table, step, value);
        QCOMPARE(int(result.status), status);
        if (result.status != AddRowStatus::Added) {
            QCOMPARE(table, before);
            QCOMPARE(result.mark.row, markRow);
            // A mark points to the volume column whenever it is set, because the sum starts from
            // that cell. An unset mark has 0 for both row and column.
            QCOMPARE(result.mark.column, markRow ? int(TareColVolume) : 0);
            return;
        }
        QVERIFY(!result.mark.isSet());
        const int last = before.rowCount() + 1;
        QCOMPARE(table.rowCount(), last);
        QCOMPARE(table.text(last, TareColNumber), QString::number(last));
        QCOMPARE(table.text(last, TareColVolume), newVolume);
        QCOMPARE(table.text(last, TareColValue), newValue);
        // The rows that were there before must come through unchanged, since adding touches just
        // the end of the table.
        QCOMPARE(table.rows().mid(0, before.rowCount()), before.rows());
    }

    void addRowMessages_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("added") << int(AddRowStatus::Added) << "Строка добавлена";
        QTest::newRow("full") << int(AddRowStatus::TableFull) << "Достигнуто максимальное кол-во записей!";
        QTest::newRow("bad volume") << int(AddRowStatus::BadLastVolume) << "Ошибочное значение";
        QTest::newRow("volume too large")
            << int(AddRowStatus::VolumeTooLarge)
            << "Ошибочное значение: строка 3: объём 60000 больше 59999 л: такую строку датчик считает пустой";
    }

    void addRowMessages() {
        QFETCH(int, status);
        QFETCH(QString, text);
        // The last volume is chosen so that the step alone decides the outcome: 59995 + 4 = 59999
        // is added, 59995 + 5 = 60000 is refused.
        TareTable table = tableOf({"0:30", "59995:40"});
        if (status == int(AddRowStatus::TableFull))
            table = fullTable();
        else if (status == int(AddRowStatus::BadLastVolume))
            table.setText(2, TareColVolume, QString());
        const int step = status == int(AddRowStatus::VolumeTooLarge) ? 5 : 4;
        const AddRowResult result = addMeasuredRow(table, step, 50);
        QCOMPARE(int(result.status), status);
        QCOMPARE(addRowMessage(result), text);
    }

    // Draining: the first row holds the full volume, each further one goes in at the top.
    void addDrainedRow_data() {
        QTest::addColumn<TareTable>("table");
        QTest::addColumn<int>("fullVolume");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("sensorValue"); // -1: neither N nor F chosen
        QTest::addColumn<int>("status");
        QTest::addColumn<TareTable>("after");
        QTest::addColumn<int>("markRow");

        const int added = int(AddRowStatus::Added);
        // The start-up row 0:30 is replaced, not kept below the new one. The first row takes the
        // full volume itself, so the step of 10 plays no part yet.
        QTest::newRow("start-up table starts the drain")
            << TareTable() << 200 << 10 << 4000 << added << tableOf({"200:4000"}) << 0;
        QTest::newRow("cleared table starts the drain")
            << TareTable::cleared() << 200 << 10 << 4000 << added << tableOf({"200:4000"}) << 0;
        // The bottom row holds 200 and not 300, so the table belongs to another drain. The old
        // rows are dropped and the table starts again with the new full volume.
        QTest::newRow("another full volume starts again")
            << tableOf({"190:3800", "200:4000"}) << 300 << 10 << 4090 << added << tableOf({"300:4090"}) << 0;
        // The bottom row equals the full volume, so the drain goes on: the top volume 190 less 10
        // gives 180, which is put in above it.
        QTest::newRow("next row on top") << tableOf({"190:3800", "200:4000"}) << 200 << 10 << 3600 << added
                                         << tableOf({"180:3600", "190:3800", "200:4000"}) << 0;
        QTest::newRow("no value chosen")
            << tableOf({"200:4000"}) << 200 << 15 << -1 << added << tableOf({"185:", "200:4000"}) << 0;
        // 5 - 5 = 0 is a valid volume, an empty tank, and can still be recorded.
        QTest::newRow("down to 0") << tableOf({"5:100", "200:4000"}) << 200 << 5 << 30 << added
                                   << tableOf({"0:30", "5:100", "200:4000"}) << 0;
        // 5 - 10 would be -5. The table stays as it is and the mark goes to row 1, where the
        // volume that was subtracted from stands. The after column is not used for refusals.
        QTest::newRow("below 0") << tableOf({"5:100", "200:4000"}) << 200 << 10 << 30
                                 << int(AddRowStatus::VolumeBelowZero) << TareTable() << 1;
        // The bottom row still matches the full volume, so this counts as a drain under way and
        // not as a new start, which would have thrown the bad row away.
        QTest::newRow("top volume no number") << tableOf({"x:100", "200:4000"}) << 200 << 10 << 30
                                              << int(AddRowStatus::BadLastVolume) << TareTable() << 1;
        TareTable full = fullTable();
        // The last volume is passed as the full one so that the drain counts as under way; any
        // other would start a new table and succeed. The top volume is 0, and 0 - 10 would be
        // below zero too, so the case also shows that the room is checked before the volume.
        QTest::newRow("table full") << full << full.text(kTareMaxRows, TareColVolume).toInt() << 10 << 30
                                    << int(AddRowStatus::TableFull) << TareTable() << 0;
    }

    void addDrainedRow() {
        QFETCH(TareTable, table);
        QFETCH(int, fullVolume);
        QFETCH(int, step);
        QFETCH(int, sensorValue);
        QFETCH(int, status);
        QFETCH(TareTable, after);
        QFETCH(int, markRow);

        const TareTable before = table;
        const std::optional<uint16_t> value =
            sensorValue < 0 ? std::nullopt : std::optional<uint16_t>(uint16_t(sensorValue));
        // The qualifier is needed because this test has the same name as the function it calls and
        // would hide it.
        const AddRowResult result = orsa::addDrainedRow(table, fullVolume, step, value);
        QCOMPARE(int(result.status), status);
        QCOMPARE(table, result.status == AddRowStatus::Added ? after : before);
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(result.mark, (markRow ? CellMark{markRow, TareColVolume} : CellMark{}));
    }

    // 200 litres drained 10 at a time: 21 rows, 0 .. 200 litres from the top, as a filling gives.
    void drainingAFullTankGivesARisingTable() {
        TareTable table;
        int level = 4095;
        // The first of the 21 calls starts the drain at 200 litres with 4095, and the other 20
        // each take off 10 litres and 150 counts. The last one records 0 litres at 4095 - 3000 =
        // 1095.
        for (int i = 0; i <= 20; ++i, level -= 150)
            QCOMPARE(orsa::addDrainedRow(table, 200, 10, uint16_t(level)).status, AddRowStatus::Added);
        QCOMPARE(table.rowCount(), 21);
        for (int r = 1; r <= 21; ++r) {
            QCOMPARE(table.text(r, TareColVolume), QString::number((r - 1) * 10));
            // The newest reading is at the top: row 1 gives 4095 - 20 * 150 = 1095 and row 21
            // gives the first reading, 4095. Volumes and values thus both rise down the table.
            QCOMPARE(table.text(r, TareColValue), QString::number(4095 - (21 - r) * 150));
        }
        QVERIFY(isDrainUnderway(table, 200));
        // The top row is at 0 by now, so one more step would make it -10. The message names that
        // result and row 1, the row it was worked out from.
        QCOMPARE(addRowMessage(orsa::addDrainedRow(table, 200, 10, 20)),
                 QStringLiteral("Ошибочное значение: строка 1: после слива объём стал бы -10 л, меньше 0"));
    }

    // Tells a table with entered data from the two that hold none, the start-up row and the single
    // empty row. One row is enough to count if it differs from both.
    void onlyEnteredRowsAreWorthAsking_data() {
        QTest::addColumn<TareTable>("table");
        QTest::addColumn<bool>("replaces");
        QTest::newRow("start-up") << TareTable() << false;
        QTest::newRow("cleared") << TareTable::cleared() << false;
        QTest::newRow("one typed row") << tableOf({"5:40"}) << true;
        QTest::newRow("a filling") << tableOf({"0:30", "5:300"}) << true;
    }
    void onlyEnteredRowsAreWorthAsking() {
        QFETCH(TareTable, table);
        QFETCH(bool, replaces);
        QCOMPARE(holdsEnteredRows(table), replaces);
    }

    // A refused addition leaves nothing behind that would block the next one. Once the marked cell
    // holds 100, the same call gives 100 + 5 = 105.
    void typingAVolumeAfterTheMarkLetsTheNextAddWork() {
        TareTable table = TareTable::cleared();
        QCOMPARE(addMeasuredRow(table, 5, 30).status, AddRowStatus::BadLastVolume);
        table.setText(1, TareColVolume, QStringLiteral("100"));
        QCOMPARE(addMeasuredRow(table, 5, 31).status, AddRowStatus::Added);
        QCOMPARE(table.text(2, TareColVolume), QStringLiteral("105"));
    }

    void insertRow_data() {
        QTest::addColumn<TareTable>("table");
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("inserted");
        QTest::addColumn<QStringList>("volumes");
        const TareTable five = tableOf({"1:1", "2:2", "3:3", "4:4", "5:5"});
        QTest::newRow("middle") << five << 3 << true << QStringList{"1", "2", "", "3", "4", "5"};
        QTest::newRow("first") << five << 1 << true << QStringList{"", "1", "2", "3", "4", "5"};
        // Position 6 is one past the last of five rows and appends, so the valid positions run
        // from 1 to the row count plus 1.
        QTest::newRow("after the last") << five << 6 << true << QStringList{"1", "2", "3", "4", "5", ""};
        QTest::newRow("below the table") << five << 7 << false << QStringList{"1", "2", "3", "4", "5"};
        QTest::newRow("title row") << five << 0 << false << QStringList{"1", "2", "3", "4", "5"};
        // A full table refuses a valid position as well and stays as it was; no row is pushed off
        // its end.
        QTest::newRow("full table") << fullTable() << 3 << false << volumesOf(fullTable());
    }

    void insertRow() {
        QFETCH(TareTable, table);
        QFETCH(int, at);
        QFETCH(bool, inserted);
        QFETCH(QStringList, volumes);
        QCOMPARE(table.insertRow(at), inserted);
        QCOMPARE(volumesOf(table), volumes);
        // The numbers have to run from 1 without a gap whether or not a row went in, so those
        // below the new row move up by one.
        QStringList expectedNumbers;
        for (int r = 1; r <= volumes.size(); ++r)
            expectedNumbers << QString::number(r);
        QCOMPARE(numbersOf(table), expectedNumbers);
    }

    void removeRow_data() {
        QTest::addColumn<TareTable>("table");
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QStringList>("volumes");
        const TareTable five = tableOf({"1:1", "2:2", "3:3", "4:4", "5:5"});
        QTest::newRow("row 3 of 5") << five << 3 << true << QStringList{"1", "2", "4", "5"};
        QTest::newRow("last") << five << 5 << true << QStringList{"1", "2", "3", "4"};
        QTest::newRow("outside") << five << 6 << false << QStringList{"1", "2", "3", "4", "5"};
        // The last remaining row cannot be removed, which keeps the rule that a table has at least
        // one row.
        QTest::newRow("the only row") << tableOf({"7:7"}) << 1 << false << QStringList{"7"};
    }

    void removeRow() {
        QFETCH(TareTable, table);
        QFETCH(int, at);
        QFETCH(bool, removed);
        QFETCH(QStringList, volumes);
        QCOMPARE(table.removeRow(at), removed);
        QCOMPARE(volumesOf(table), volumes);
        QCOMPARE(numbersOf(table).size(), volumes.size());
        // With the right count and the right last number, the rows below the removed one must have
        // been renumbered: of five rows, four remain and the last is "4".
        QCOMPARE(numbersOf(table).last(), QString::number(volumes.size()));
    }

    void deleteQuestionNamesTheRow() { QCOMPARE(deleteRowQuestion(3), QStringLiteral("Удалить строку 3?")); }

    void setRowCount_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("expected");
        QTest::newRow("cut") << 2 << 2;
        QTest::newRow("extend") << 7 << 7;
        // A count outside the limits is moved to the nearest one, with no error: 0 becomes 1 and
        // 500 becomes the capacity.
        QTest::newRow("never below one row") << 0 << 1;
        QTest::newRow("never above the capacity") << 500 << kTareMaxRows;
    }

    void setRowCount() {
        QFETCH(int, rows);
        QFETCH(int, expected);
        TareTable table = tableOf({"1:1", "2:2", "3:3", "4:4", "5:5"});
        table.setRowCount(rows);
        QCOMPARE(table.rowCount(), expected);
        // Rows are cut and added at the end, so the first one survives each of these changes.
        QCOMPARE(table.text(1, TareColVolume), QStringLiteral("1"));
        // Rows added by extending are empty, not copies of the start-up row 0:30.
        if (expected > 5)
            QCOMPARE(table.rows().last(), TareRow{});
    }

    // Row numbers follow from the position and cannot be set. Writing to a row past the end is
    // ignored as well and does not extend the table, so only the third call has an effect.
    void setTextTouchesOnlyDataCells() {
        TareTable table;
        table.setText(1, TareColNumber, QStringLiteral("9"));
        table.setText(2, TareColVolume, QStringLiteral("9"));
        table.setText(1, TareColValue, QStringLiteral("31"));
        QCOMPARE(table.rowCount(), 1);
        QCOMPARE(table.text(1, TareColNumber), QStringLiteral("1"));
        QCOMPARE(table.text(1, TareColValue), QStringLiteral("31"));
    }
};

// Runs the tests without an application object, which they can do without because they use neither
// an event loop nor a process.
QTEST_APPLESS_MAIN(TareTableTest)
#include "tst_tare_table.moc"
