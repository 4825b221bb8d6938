// What a table write sends and refuses, and how the blocks of a table read land in the grid.

#include "tare/TareTransfer.h"
#include "tests/support/TareTables.h"

#include <QTest>

using namespace orsa;
using orsa::testing::tableOf;

// Lets QVariant carry a TareTable, which the addColumn<TareTable> and QFETCH calls of the
// data-driven tests need.
Q_DECLARE_METATYPE(orsa::TareTable)

namespace {

// Row i, counted from 0, gets volume 10 * i and value 100 + i. Both columns rise strictly, so
// planTableWrite accepts the result: risingTable(5) runs from 0:100 to 40:104.
TareTable risingTable(int rows) {
    QStringList items;
    for (int i = 0; i < rows; ++i)
        items << QStringLiteral("%1:%2").arg(i * 10).arg(100 + i);
    return tableOf(items);
}

// A sensor image holding rows volume 100 * (k + 1), value 30 + k for k < rows, empty after.
TableImage sensorImage(int rows) {
    TableImage image;
    image.fill(TableRow{kUnusedRowWord, kUnusedRowWord});
    // There is no bound check: rows must not exceed the size of the image. The largest use, 128
    // rows, ends at volume 12800 and value 157, well inside a word and below the empty-row range.
    for (int k = 0; k < rows; ++k)
        image[k] = TableRow{uint16_t(100 * (k + 1)), uint16_t(30 + k)};
    return image;
}

} // namespace

class TareTransferTest : public QObject {
    Q_OBJECT

private slots:
    // Blocks hold four rows and a partly filled last block counts as a whole one, so 4 rows need 1
    // block, 5 need 2, and both 125 and 128 need 32.
    void blockCount_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("blocks");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("four") << 4 << 1;
        QTest::newRow("five") << 5 << 2;
        QTest::newRow("ten") << 10 << 3;
        QTest::newRow("124") << 124 << 31;
        QTest::newRow("125") << 125 << 32;
        QTest::newRow("128") << 128 << 32;
    }

    void blockCount() {
        QFETCH(int, rows);
        QFETCH(int, blocks);
        QCOMPARE(tareBlockCount(rows), blocks);
    }

    // The row and column are those of the cell the plan must mark, both counted from 1. Column 1
    // is the volume and column 2 the sensor value.
    void refusedWrite_data() {
        QTest::addColumn<TareTable>("grid");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("reason");
        QTest::newRow("equal volumes in rows 2 and 3")
            << tableOf({"0:30", "10:40", "10:50"}) << 3 << 1
            << "строка 3: объём 10 не больше объёма строки выше (10)";
        QTest::newRow("equal values in rows 2 and 3")
            << tableOf({"0:30", "10:40", "20:40"}) << 3 << 2
            << "строка 3: значение датчика 40 не больше значения строки выше (40)";
        QTest::newRow("falling volume and value: volume first")
            << tableOf({"10:30", "5:20"}) << 2 << 1 << "строка 2: объём 5 не больше объёма строки выше (10)";
        QTest::newRow("empty value in row 1")
            << tableOf({"0:", "10:40"}) << 1 << 2 << "строка 1: нет значения датчика";
        QTest::newRow("empty volume in row 1")
            << tableOf({":30", "10:40"}) << 1 << 1 << "строка 1: нет объёма";
        QTest::newRow("no number") << tableOf({"0:30", "1x:40"}) << 2 << 1
                                   << "строка 2: объём «1x» — не целое число от 0 до 59999";
        // Row 2 already breaks the order (5 after 10), yet row 3 is reported: all cells are
        // converted before neighbouring rows are compared, so an unreadable cell further down
        // outranks an order error above it.
        QTest::newRow("conversion before order")
            << tableOf({"10:30", "5:40", "20:"}) << 3 << 2 << "строка 3: нет значения датчика";
        // Two pairs break the order here: rows 1 and 2 share volume 0, rows 2 and 3 share value
        // 40. The upper pair is the one reported.
        QTest::newRow("first offending pair") << tableOf({"0:30", "0:40", "10:40"}) << 2 << 1
                                              << "строка 2: объём 0 не больше объёма строки выше (0)";
        // Narrowed to its low 16 bits 70000 would be 4464: a volume below 5000 in the sensor.
        QTest::newRow("volume above a word")
            << tableOf({"5000:30", "70000:40"}) << 2 << 1
            << "строка 2: объём 70000 больше 59999 л: такую строку датчик считает пустой";
        // The sensor would take these rows for empty ones and drop them from the table it returns.
        QTest::newRow("volume 60000 marks an empty row")
            << tableOf({"5000:30", "60000:40"}) << 2 << 1
            << "строка 2: объём 60000 больше 59999 л: такую строку датчик считает пустой";
        QTest::newRow("volume 65535 marks an empty row")
            << tableOf({"5000:30", "6000:40", "65535:50"}) << 3 << 1
            << "строка 3: объём 65535 больше 59999 л: такую строку датчик считает пустой";
        // A value may use the whole word up to 65535. Only volumes stop at 59999, because larger
        // ones mark an empty row.
        QTest::newRow("value above a word") << tableOf({"1500:30", "1600:65536"}) << 2 << 2
                                            << "строка 2: значение датчика 65536 больше 65535";
        // A cleared grid is refused at the volume of its first row instead of being planned as a
        // write of nothing.
        QTest::newRow("single empty row") << TareTable::cleared() << 1 << 1 << "строка 1: нет объёма";
    }

    // A refused plan marks the offending cell and keeps a block count of 0, so a loop over its
    // blocks would send nothing.
    void refusedWrite() {
        QFETCH(TareTable, grid);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, reason);
        const TableWritePlan plan = planTableWrite(grid);
        QVERIFY(!plan.ok());
        // The outer parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(plan.error, (CellMark{row, column}));
        QCOMPARE(plan.blockCount, 0);
        QCOMPARE(plan.problemText(row), reason);
    }

    void acceptedWrite_data() {
        QTest::addColumn<TareTable>("grid");
        QTest::addColumn<int>("blocks");
        // With one row there is no row above to compare with, so only the conversion of its cells
        // matters.
        QTest::newRow("single row needs no order") << tableOf({"50:20"}) << 1;
        // A default-constructed table can be written as it stands, unlike a cleared one.
        QTest::newRow("start-up table") << TareTable() << 1;
        QTest::newRow("five rows") << risingTable(5) << 2;
        QTest::newRow("eight rows") << risingTable(8) << 2;
        QTest::newRow("128 rows") << risingTable(128) << 32;
    }

    void acceptedWrite() {
        QFETCH(TareTable, grid);
        QFETCH(int, blocks);
        const TableWritePlan plan = planTableWrite(grid);
        QVERIFY(plan.ok());
        QCOMPARE(plan.rowCount, grid.rowCount());
        QCOMPARE(plan.blockCount, blocks);
        // The last block must end inside the image. For 128 rows, block 31 starts at 124 and ends
        // at 127, the last valid index.
        QCOMPARE(tareBlockStart(blocks - 1) + kRowsPerBlock - 1 < kTableRows, true);
        // Image rows count from 0 and grid rows from 1, hence the k + 1. Past the table both words
        // of a row must be the unused mark, because blocks are counted whole and the last one can
        // reach beyond the table.
        for (int k = 0; k < kTableRows; ++k) {
            if (k < grid.rowCount()) {
                QCOMPARE(QString::number(plan.image[k].Volume), grid.text(k + 1, TareColVolume));
                QCOMPARE(QString::number(plan.image[k].Value), grid.text(k + 1, TareColValue));
            } else {
                QCOMPARE(plan.image[k].Volume, kUnusedRowWord);
                QCOMPARE(plan.image[k].Value, kUnusedRowWord);
            }
        }
    }

    // Block 1 covers image rows 4 to 7: row 4 is the fifth table row with volume 40, and rows 5 to
    // 7 are filler. The filler must not raise rowCount, which stays 5.
    void fiveRowsSendTwoBlocksWithFilledTail() {
        const TableWritePlan plan = planTableWrite(risingTable(5));
        QCOMPARE(plan.blockCount, 2);
        QCOMPARE(tareBlockStart(1), 4);
        QCOMPARE(plan.image[4].Volume, uint16_t(40));
        for (int k = 5; k < 8; ++k)
            QCOMPARE(plan.image[k].Volume, kUnusedRowWord);
        QCOMPARE(plan.rowCount, 5);
    }

    // 128 rows make 32 blocks, so the last index is 31 and its start is 31 * 4 = 124.
    void lastOf128RowsStartsAt124() {
        const TableWritePlan plan = planTableWrite(risingTable(128));
        QCOMPARE(tareBlockStart(plan.blockCount - 1), 124);
    }

    // The accepted side of both limits; refusedWrite_data holds the refused side, 60000 for a
    // volume and 65536 for a value.
    void largestNumbersAreWrittenAsThey() {
        const TableWritePlan plan = planTableWrite(tableOf({"1500:30", "59999:65535"}));
        QVERIFY(plan.ok());
        QCOMPARE(plan.image[1].Volume, uint16_t(59999));
        QCOMPARE(plan.image[1].Value, uint16_t(65535));
    }

    // A count past the 128 rows a sensor holds can only come from a damaged reply.
    void readPlan_data() {
        QTest::addColumn<int>("tableRows");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("none") << 0 << 0 << false;
        QTest::newRow("ten") << 10 << 10 << false;
        QTest::newRow("128") << 128 << 128 << false;
        QTest::newRow("129") << 129 << 128 << true;
        QTest::newRow("255") << 255 << 128 << true;
    }

    // A count that is too large is capped as well as flagged, so the plan's row count still fits
    // the image: 129 and 255 both give 128.
    void readPlan() {
        QFETCH(int, tableRows);
        QFETCH(int, rowCount);
        QFETCH(bool, damaged);
        const TableReadPlan plan = planTableRead(tableRows);
        QCOMPARE(plan.rowCount, rowCount);
        QCOMPARE(plan.damaged, damaged);
    }

    // The starting grids are both shorter and longer than the ten rows read, so the merge has to
    // add rows in some cases and drop them in others.
    void read_data() {
        QTest::addColumn<TareTable>("grid");
        QTest::newRow("grid of one row") << TareTable();
        QTest::newRow("longer grid") << risingTable(20);
        QTest::newRow("full grid") << risingTable(128);
        QTest::newRow("cleared grid") << TareTable::cleared();
    }

    // A sensor table of 10 rows: three blocks, rows 10 and 11 skipped, the grid ends with 10 rows
    // whatever it held.
    void read() {
        QFETCH(TareTable, grid);
        const TableImage image = sensorImage(10);
        QCOMPARE(tareBlockCount(10), 3);
        mergeReadTable(grid, image, 10);
        QCOMPARE(grid.rowCount(), 10);
        for (int r = 1; r <= 10; ++r) {
            QCOMPARE(grid.text(r, TareColNumber), QString::number(r));
            QCOMPARE(grid.text(r, TareColVolume), QString::number(100 * r));
            // Grid row r comes from image row r - 1, whose value is 30 + (r - 1).
            QCOMPARE(grid.text(r, TareColValue), QString::number(29 + r));
        }
    }

    void emptyRowMarkers_data() {
        QTest::addColumn<int>("volume");
        QTest::addColumn<bool>("skipped");
        QTest::newRow("59999 is a row") << 59999 << false;
        QTest::newRow("60000 is empty") << 60000 << true;
        QTest::newRow("65535 is empty") << 65535 << true;
    }

    // Image rows 0 to 2 are filled and row 3 varies, so merging block 0 gives four grid rows for
    // volume 59999 and three for 60000 or 65535.
    void emptyRowMarkers() {
        QFETCH(int, volume);
        QFETCH(bool, skipped);
        TableImage image = sensorImage(3);
        // The value 77 is an ordinary one, so the volume alone decides whether the row is empty.
        image[3] = TableRow{uint16_t(volume), 77};
        TareTable grid;
        mergeReadBlock(grid, image, 0);
        QCOMPARE(grid.rowCount(), skipped ? 3 : 4);
    }

    // The grid has to grow to reach row 4. The skipped row 3 stays a default TareRow, and row 4
    // keeps its own place instead of moving up to close the gap.
    void anEmptyRowInsideLeavesItsGridRowAsItWas() {
        TableImage image = sensorImage(4);
        image[2].Volume = 60000;
        TareTable grid;
        mergeReadTable(grid, image, 4);
        QCOMPARE(grid.rowCount(), 4);
        // rows() is indexed from 0, so index 2 is the row that text() would call 3.
        QCOMPARE(grid.rows()[2], TareRow{});
        QCOMPARE(grid.text(4, TareColVolume), QStringLiteral("400"));
    }

    // A sensor that reports rows it returns as empty gave a damaged reply; rows past its count in
    // the last block are taken when they hold a volume, as the grid takes them.
    void readRows_data() {
        QTest::addColumn<int>("tableRows");
        QTest::addColumn<QList<int>>("emptyRows"); // rows of the image set to volume 60000 or more
        QTest::addColumn<int>("firstEmpty");       // -1: a good read
        QTest::addColumn<int>("rowCount");         // rows a good read gives
        // Ten reported rows take three blocks, which bring image rows 0 to 11. Rows 10 and 11 hold
        // volumes here, so a good read gives 12 rows.
        QTest::newRow("ten rows and two more in the last block") << 10 << QList<int>{} << -1 << 12;
        QTest::newRow("ten rows, the rest of the block empty") << 10 << QList<int>{10, 11} << -1 << 10;
        QTest::newRow("row 6 of ten empty") << 10 << QList<int>{5} << 5 << 0;
        QTest::newRow("the last reported row empty") << 10 << QList<int>{9} << 9 << 0;
        QTest::newRow("128 rows, the last eight empty")
            << 128 << QList<int>{120, 121, 122, 123, 124, 125, 126, 127} << 120 << 0;
        QTest::newRow("no rows") << 0 << QList<int>{0, 1} << -1 << 0;
    }
    void readRows() {
        QFETCH(int, tableRows);
        QFETCH(QList<int>, emptyRows);
        QFETCH(int, firstEmpty);
        QFETCH(int, rowCount);
        TableImage image = sensorImage(12);
        // Fills the rest of the image, so that only the rows listed in emptyRows are empty and a
        // wrong result cannot hide behind unused rows.
        for (int k = 12; k < kTableRows; ++k)
            image[std::size_t(k)] = TableRow{uint16_t(1000 + k), uint16_t(100 + k)};
        // Even rows get 60000 and odd rows 65535, which tries both ends of the empty range.
        for (int k : emptyRows)
            image[std::size_t(k)].Volume = k % 2 ? 65535 : 60000;
        QCOMPARE(firstEmptyReportedRow(image, tableRows), firstEmpty);
        // A damaged reply ends the test here; tableReadRows and the merge are compared only for a
        // good read.
        if (firstEmpty >= 0)
            return;
        const QList<TableRow> rows = tableReadRows(image, tableRows);
        TareTable grid;
        mergeReadTable(grid, image, tableRows);
        QCOMPARE(rows.size(), qsizetype(rowCount));
        // With no rows to take, the list must be empty, but the number of rows left in the grid is
        // not checked.
        if (rowCount > 0)
            QCOMPARE(grid.rowCount(), rowCount);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QCOMPARE(grid.text(int(i) + 1, TareColVolume), QString::number(rows[i].Volume));
            QCOMPARE(grid.text(int(i) + 1, TareColValue), QString::number(rows[i].Value));
        }
    }

    // Image index 120 counts from 0, while the message names row 121, counted from 1 as in the
    // grid.
    void emptyReportedRowNamesTheRowAndTheVolume() {
        TableImage image = sensorImage(128);
        image[120].Volume = 60000;
        QCOMPARE(emptyReportedRowText(image, 128, firstEmptyReportedRow(image, 128)),
                 QStringLiteral("датчик сообщает о таблице из 128 строк, но строка 121 пришла пустой "
                                "(объём 60000 — метка пустой строки)"));
    }

    // Merging block 0 alone already cuts the grid from 20 rows to 4, so no rows of the old table
    // stay below the new ones when later blocks do not arrive.
    void aFailedReadKeepsTheBlocksAlreadyRead() {
        TareTable grid = risingTable(20);
        mergeReadBlock(grid, sensorImage(10), 0);
        QCOMPARE(grid.rowCount(), 4);
        QCOMPARE(grid.text(4, TareColVolume), QStringLiteral("400"));
    }

    // Four rows are asked for but the whole block is empty. With nothing to take, the grid keeps
    // its six rows instead of being cut to none.
    void aSensorImageWithNoRowsLeavesTheGrid() {
        TareTable grid = risingTable(6);
        const TareTable before = grid;
        mergeReadTable(grid, sensorImage(0), 4);
        QCOMPARE(grid, before);
    }

    // 37 rows take ten blocks, the last with one table row and three unused ones. Those three must
    // be skipped on the way back for the tables to be equal.
    void writeThenReadGivesTheTableBack() {
        const TareTable grid = risingTable(37);
        const TableWritePlan plan = planTableWrite(grid);
        TareTable back;
        mergeReadTable(back, plan.image, plan.rowCount);
        QCOMPARE(back, grid);
    }
};

// No application object is created, which is enough because these tests use neither widgets nor an
// event loop.
QTEST_APPLESS_MAIN(TareTransferTest)
#include "tst_tare_transfer.moc"
