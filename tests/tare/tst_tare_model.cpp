// The item model the tare page's grid shows: texts, numbering, titles, editing rules and the
// marked cell.

#include "catalog/uresstr.h"
#include "tare/model/TareTableModel.h"
#include "tests/support/TareTables.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QSignalSpy>
#include <QTest>

using namespace orsa;
using orsa::testing::tableOf;

namespace {

// Reads a column through data() with the default display role, so it yields the texts the grid
// shows. Model rows count from 0 here. Comparing the whole list also checks the number of rows.
QStringList column(const TareTableModel &model, int c) {
    QStringList texts;
    for (int r = 0; r < model.rowCount(); ++r)
        texts << model.data(model.index(r, c)).toString();
    return texts;
}

} // namespace

// Each test works on its own model, built by init() and dropped by cleanup(), so edits and marks
// don't carry over from one test or data row to the next.
class TareModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TareTableModel> m_model;
    // Watches m_model through a raw pointer and checks the model's signals and indexes at each
    // change, so it must go before the model does.
    std::unique_ptr<QAbstractItemModelTester> m_tester;

private slots:
    // Qt Test runs this before each test function and again before each of its data rows. In
    // QtTest mode a breach of the item model contract fails the running test.
    void init() {
        m_model = std::make_unique<TareTableModel>();
        m_tester = std::make_unique<QAbstractItemModelTester>(
            m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    // The tester goes first because it still points at the model. Where a test has already dropped
    // it, the reset does nothing.
    void cleanup() {
        m_tester.reset();
        m_model.reset();
    }

    // A new model isn't empty: it holds one row, volume 0 at value 30, and the number column
    // counts from 1.
    void showsTheStartUpTable() {
        QCOMPARE(m_model->rowCount(), 1);
        QCOMPARE(m_model->columnCount(), 3);
        QCOMPARE(column(*m_model, 0), QStringList{"1"});
        QCOMPARE(column(*m_model, 1), QStringList{"0"});
        QCOMPARE(column(*m_model, 2), QStringList{"30"});
        QCOMPARE(m_model->data(m_model->index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::Alignment(Qt::AlignCenter));
    }

    void titles_data() {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("title");
        QTest::newRow("number") << 0 << "№";
        QTest::newRow("volume") << 1 << "Объём, л";
        QTest::newRow("value") << 2 << "Знач. ДУТ";
    }

    void titles() {
        QFETCH(int, section);
        QFETCH(QString, title);
        QCOMPARE(m_model->headerData(section, Qt::Horizontal).toString(), title);
    }

    void titlesFollowTheLanguage() {
        QSignalSpy spy(m_model.get(), &QAbstractItemModel::headerDataChanged);
        // msg_tar_value is the title of section 1, the volume column, not of the value column.
        setTranslation(msg_tar_value, QStringLiteral("Volume, l"));
        m_model->retranslate();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(m_model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Volume, l"));
        // The changed text is set outside the model, so a fresh model from init() would not bring
        // the default title back for later tests.
        resetToDefaults();
    }

    // A refused edit returns false. Model row 0 is row 1 of the table, hence text(1, ...) for an
    // edit at index(0, 2).
    void numberColumnIsReadOnly() {
        QVERIFY(!(m_model->flags(m_model->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(m_model->flags(m_model->index(0, 1)) & Qt::ItemIsEditable);
        QVERIFY(!m_model->setData(m_model->index(0, 0), QStringLiteral("9")));
        QVERIFY(m_model->setData(m_model->index(0, 2), QStringLiteral("31")));
        QCOMPARE(m_model->table().text(1, TareColValue), QStringLiteral("31"));
    }

    // Without the model tester: it expects the rows below an insertion to keep their data, while
    // their numbers change by design.
    void insertAndDeleteRenumber() {
        TareTableModel model;
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setTable(tableOf({"1:1", "2:2", "3:3", "4:4", "5:5"}));
        // The empty row goes in before index 2, so the old third row becomes the fourth. One
        // dataChanged reports the new numbers; setTable() adds none to that count.
        QVERIFY(model.insertRow(2));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(column(model, 0), (QStringList{"1", "2", "3", "4", "5", "6"}));
        QCOMPARE(column(model, 1), (QStringList{"1", "2", "", "3", "4", "5"}));
        QVERIFY(model.removeRow(0));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(column(model, 0), (QStringList{"1", "2", "3", "4", "5"}));
        QCOMPARE(column(model, 1), (QStringList{"2", "", "3", "4", "5"}));
        // A request for two rows at once is refused as a whole.
        QVERIFY(!model.insertRows(0, 2));
    }

    void limits() {
        m_model->setTable(TareTable());
        QVERIFY(!m_model->removeRow(0));
        // The rows are all alike and so don't rise, yet setTable() takes them: the limit concerns
        // their count alone. At that count both inserting in the middle and appending fail, and
        // the table keeps its size.
        QList<TareRow> rows(kTareMaxRows, TareRow{QStringLiteral("1"), QStringLiteral("2")});
        m_model->setTable(TareTable::fromRows(rows));
        QVERIFY(!m_model->insertRow(3));
        QVERIFY(!m_model->appendEmptyRow());
        QCOMPARE(m_model->rowCount(), kTareMaxRows);
    }

    void movingDownFromTheLastRowAppendsANumberedRow() {
        QVERIFY(m_model->appendEmptyRow());
        QCOMPARE(column(*m_model, 0), (QStringList{"1", "2"}));
        QCOMPARE(column(*m_model, 1), (QStringList{"0", ""}));
    }

    // A break of the rising order is shown as soon as it is typed, and gone as soon as it is mended;
    // the repaint reaches the cells whose colour changed.
    void breaksFollowTheEdits() {
        m_model->setTable(tableOf({"0:30", "10:40", "20:50"}));
        // This index serves for all edits below because they change texts only. Once a row is
        // removed the cell is looked up again, since old row 3 is then row 2.
        const QModelIndex value3 = m_model->indexOfCell(3, TareColValue);
        QVERIFY(!m_model->data(value3, Qt::BackgroundRole).isValid());
        QSignalSpy spy(m_model.get(), &QAbstractItemModel::dataChanged);
        QVERIFY(m_model->setData(value3, QStringLiteral("40")));
        QCOMPARE(m_model->data(value3, Qt::BackgroundRole).value<QColor>(),
                 QColor::fromRgb(kTareBreakCellRgb));
        QCOMPARE(m_model->data(value3, Qt::ToolTipRole).toString(),
                 QStringLiteral("Повторяет значение строки 2 (40)"));
        // A repeat counts as a break, as the values must rise strictly. Of the equal pair 40 and
        // 40 just the later row is reported.
        QCOMPARE(m_model->breaks().size(), 1);
        QVERIFY(spy.count() >= 2); // the text, then its colour

        QVERIFY(m_model->setData(value3, QStringLiteral("35")));
        QCOMPARE(m_model->data(value3, Qt::ToolTipRole).toString(),
                 QStringLiteral("Меньше значения строки 2 (40)"));

        // Deleting row 2 mends it: 35 rises over 30. (The model tester would take the renumbering
        // of the rows below for changed data.)
        m_tester.reset();
        // removeRows() counts from 0, so 1 means table row 2. What stays is 0:30 and 20:35.
        QVERIFY(m_model->removeRows(1, 1));
        QVERIFY(m_model->breaks().isEmpty());
        QVERIFY(!m_model->data(m_model->indexOfCell(2, TareColValue), Qt::BackgroundRole).isValid());
        QVERIFY(m_model->data(m_model->indexOfCell(2, TareColValue), Qt::ToolTipRole).isNull());
    }

    // The refusal's mark is the stronger colour where both fall on one cell.
    void markWinsOverABreak() {
        // Row 2 repeats the 30 of row 1, so its cell has the break colour before the mark is set
        // on it.
        m_model->setTable(tableOf({"0:30", "10:30"}));
        const QModelIndex cell = m_model->indexOfCell(2, TareColValue);
        QCOMPARE(m_model->data(cell, Qt::BackgroundRole).value<QColor>(), QColor::fromRgb(kTareBreakCellRgb));
        m_model->setMark(CellMark{2, TareColValue});
        QCOMPARE(m_model->data(cell, Qt::BackgroundRole).value<QColor>(),
                 QColor::fromRgb(kTareMarkedCellRgb));
    }

    void markedCellHasTheErrorBackground() {
        m_model->setTable(tableOf({"0:30", "10:40", "20:50"}));
        QSignalSpy spy(m_model.get(), &QAbstractItemModel::dataChanged);
        // A mark counts rows from 1 and columns from 0, so {3, 1} is index(2, 1). Setting and
        // clearing it send one dataChanged each.
        m_model->setMark(CellMark{3, 1});
        QCOMPARE(spy.count(), 1);
        const QModelIndex marked = m_model->indexOfCell(3, 1);
        QCOMPARE(marked, m_model->index(2, 1));
        QCOMPARE(m_model->data(marked, Qt::BackgroundRole).value<QColor>(), QColor(255, 198, 198));
        QVERIFY(!m_model->data(m_model->index(2, 2), Qt::BackgroundRole).isValid());
        m_model->clearMark();
        QCOMPARE(spy.count(), 2);
        QVERIFY(!m_model->data(marked, Qt::BackgroundRole).isValid());
        // Rows outside 1 to 3 give an invalid index instead of the nearest cell.
        QVERIFY(!m_model->indexOfCell(0, 1).isValid());
        QVERIFY(!m_model->indexOfCell(4, 1).isValid());
    }

    // An entry the sensor cannot store is kept, marked and reported; others are not.
    void enteredNumbers_data() {
        // The limit depends on the column: a volume stops at 59999, while a value may reach 65535.
        // 65536 is tried because cut to 16 bits it would become 0 and pass as a small number.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::newRow("volume 59999") << 1 << "59999" << false;
        QTest::newRow("volume 60000 marks an empty row") << 1 << "60000" << true;
        QTest::newRow("volume 65535") << 1 << "65535" << true;
        QTest::newRow("volume 65536") << 1 << "65536" << true;
        QTest::newRow("value 65535") << 2 << "65535" << false;
        QTest::newRow("value 70000") << 2 << "70000" << true;
        QTest::newRow("empty value") << 2 << "" << false; // caught by the write, as before
    }

    void enteredNumbers() {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(bool, refused);
        m_model->setTable(tableOf({"0:30", "10:40"}));
        QSignalSpy spy(m_model.get(), &TareTableModel::numberTooLarge);
        // setData() returns true even for a number that is too large: the text is stored as typed,
        // and the refusal shows in the signal and the mark.
        QVERIFY(m_model->setData(m_model->indexOfCell(2, column), text));
        QCOMPARE(m_model->table().text(2, column), text);
        QCOMPARE(spy.count(), refused ? 1 : 0);
        QCOMPARE(m_model->mark(), refused ? (CellMark{2, column}) : CellMark{});
        if (refused)
            QCOMPARE(spy.first().value(1).toString(), text);
        // The cell stays on the error background, with the reason, after the mark goes: a key typed
        // into the next cell clears the mark, not the number.
        m_model->clearMark();
        const QModelIndex cell = m_model->indexOfCell(2, column);
        // With the mark cleared, the cell still counts as marked because of the number it holds.
        QCOMPARE(m_model->isMarkedCell(2, column), refused);
        QCOMPARE(m_model->data(cell, Qt::BackgroundRole).isValid(), refused);
        if (refused) {
            QCOMPARE(m_model->data(cell, Qt::BackgroundRole).value<QColor>(),
                     QColor::fromRgb(kTareMarkedCellRgb));
            QVERIFY(m_model->data(cell, Qt::ToolTipRole).toString().contains(text));
        }
        // Corrected, it is a plain cell again.
        QVERIFY(m_model->setData(cell, QStringLiteral("50")));
        // 50 fits either column and rises over row 1 (0:30), so neither the limit nor a break
        // colours the cell.
        QVERIFY(!m_model->isMarkedCell(2, column));
        QVERIFY(!m_model->data(cell, Qt::BackgroundRole).isValid());
    }

    // A new table is announced as one model reset, which makes views drop their old indexes. The
    // cleared table still has one row, with an empty volume.
    void setTableReplacesEverything() {
        QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);
        m_model->setTable(TareTable::cleared());
        QCOMPARE(reset.count(), 1);
        QCOMPARE(column(*m_model, 1), QStringList{""});
    }
};

// Runs without a GUI application: the model is asked for its data directly and no view is created.
QTEST_GUILESS_MAIN(TareModelTest)
#include "tst_tare_model.moc"
