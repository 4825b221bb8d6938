// The printed tare table: where each row goes (page, column, line), the PDF as a reader sees it,
// and the preview the tare page opens.

#include "SheetFixture.h"
#include "tare/ReportLayout.h"
#include "tare/print/TarePreview.h"
#include "tare/print/TareReport.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace orsa;

namespace {

// Row i holds volume 1000 + 10 * i and value 30000 + i: row 1 is 1010 and 30001, row 70 is 1700
// and 30070. At 70 rows the row numbers, volumes and values share no text, so a word looked up in
// the PDF names one table cell.
TareTable numberedTable(int rows) {
    QList<TareRow> items;
    for (int i = 1; i <= rows; ++i)
        items.append(TareRow{QString::number(1000 + 10 * i), QString::number(30000 + i)});
    return TareTable::fromRows(items);
}

// The box uses the coordinates of pdftotext -bbox, where y grows down the page, so a lower line
// has the larger top().
struct Word {
    int page = 0; // from 0
    QRectF box;
    QString text;
};

// Words of a PDF with their page and position, as pdftotext -bbox gives them.
QList<Word> pdfWords(const QString &pdf, bool *ok) {
    QByteArray html;
    *ok = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}, &html);
    QList<Word> words;
    QXmlStreamReader reader(html);
    // Starts before the first page, because the counter goes up when a page element opens; the
    // first page thus becomes 0.
    int page = -1;
    // atEnd() also turns true on an XML error, so broken or empty output ends the loop with the
    // words read so far. Whether the tool ran is told by ok, not by the list.
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == u"page") {
            ++page;
        } else if (reader.name() == u"word") {
            const auto a = reader.attributes();
            const QRectF box(QPointF(a.value("xMin").toDouble(), a.value("yMin").toDouble()),
                             QPointF(a.value("xMax").toDouble(), a.value("yMax").toDouble()));
            // readElementText() moves the reader on to the closing tag, so the attributes for the
            // box have to be read before it.
            words.append(Word{page, box, reader.readElementText()});
        }
    }
    return words;
}

// Matches whole words, so "1" does not find "1010". If a text occurs more than once, the first in
// the list wins. The pointer leads into the list and holds as long as the list lives unchanged;
// nullptr means no match.
const Word *findWord(const QList<Word> &words, const QString &text) {
    for (const Word &word : words)
        if (word.text == text)
            return &word;
    return nullptr;
}

} // namespace

// The slots go from plain arithmetic (reportSlot, reportPageCount) through the geometry to the
// real output, PDF and preview. m_dir is shared by the tests that write a PDF and is deleted with
// the test object.
class TareReportTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Qt Test runs this first and runs no test function if it fails, so the PDF tests can rely on
    // the folder.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Index, page, column and slot count from 0. With 3 rows per column on the first page and 4
    // later, the pages hold 6, 8, 8 rows: index 9 is 3 past the first page, so page 1, column 0,
    // slot 3.
    void placeOfRows_data() {
        QTest::addColumn<int>("firstPageRows");
        QTest::addColumn<int>("rowsPerColumn");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("slot");
        QTest::newRow("first row") << 3 << 4 << 0 << 0 << 0 << 0;
        QTest::newRow("end of the first column") << 3 << 4 << 2 << 0 << 0 << 2;
        QTest::newRow("longer than a column continues in the second") << 3 << 4 << 3 << 0 << 1 << 0;
        QTest::newRow("end of the first page") << 3 << 4 << 5 << 0 << 1 << 2;
        QTest::newRow("then the next page") << 3 << 4 << 6 << 1 << 0 << 0;
        QTest::newRow("next page has longer columns") << 3 << 4 << 9 << 1 << 0 << 3;
        QTest::newRow("second column of page 2") << 3 << 4 << 10 << 1 << 1 << 0;
        QTest::newRow("third page") << 3 << 4 << 14 << 2 << 0 << 0;
        QTest::newRow("A4: 28 rows below the title") << 28 << 31 << 27 << 0 << 0 << 27;
        QTest::newRow("A4: row 29 opens column 2") << 28 << 31 << 28 << 0 << 1 << 0;
        QTest::newRow("A4: row 57 opens page 2") << 28 << 31 << 56 << 1 << 0 << 0;
        QTest::newRow("A4: row 88 opens column 2 of page 2") << 28 << 31 << 87 << 1 << 1 << 0;
        // 127 - 56 rows of page 0 leaves 71, and 71 - 62 rows of page 1 leaves 9, hence slot 9 of
        // page 2.
        QTest::newRow("A4: row 128") << 28 << 31 << 127 << 2 << 0 << 9;
    }

    void placeOfRows() {
        QFETCH(int, firstPageRows);
        QFETCH(int, rowsPerColumn);
        QFETCH(int, index);
        QFETCH(int, page);
        QFETCH(int, column);
        QFETCH(int, slot);
        const ReportLayout layout{firstPageRows, rowsPerColumn, 2};
        // The extra parentheses keep the commas inside the braces from being taken as macro
        // arguments.
        QCOMPARE(reportSlot(index, layout), (ReportSlot{page, column, slot}));
    }

    void pageCount_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        // Tests both sides of a page break: the first page takes 2 * 28 = 56 rows and a later one
        // 2 * 31 = 62, so two pages end at 118.
        QTest::newRow("one row") << 1 << 1;
        QTest::newRow("first page full") << 56 << 1;
        QTest::newRow("one more") << 57 << 2;
        QTest::newRow("second page full") << 118 << 2;
        QTest::newRow("128 rows") << 128 << 3;
    }

    void pageCount() {
        QFETCH(int, rows);
        QFETCH(int, pages);
        QCOMPARE(reportPageCount(rows, ReportLayout{28, 31, 2}), pages);
    }

    // Ties the default geometry to the counts 28 and 31, which the other tests write out as
    // literals. If the geometry changes, those literals have to follow.
    void a4LayoutFitsThePage() {
        const ReportGeometry geometry;
        const ReportLayout layout = reportLayout(geometry);
        QCOMPARE(layout.firstPageRows, 28);
        QCOMPARE(layout.rowsPerColumn, 31);
        const double bottom = geometry.pageHeight - geometry.marginBottom;
        // Rows count from 0, so the last one is the count minus one: 27 on the first page, 30 on
        // later ones.
        QVERIFY(reportBoxRect(geometry, true, 1, false, layout.firstPageRows - 1, 2).bottom() <= bottom);
        QVERIFY(reportBoxRect(geometry, false, 1, false, layout.rowsPerColumn - 1, 2).bottom() <= bottom);
        const double right = geometry.pageWidth - geometry.marginRight;
        // The right edge is computed in floating point, so it is compared with a small tolerance.
        QVERIFY(qAbs(reportBoxRect(geometry, true, 1, true, 0, 2).right() - right) < 0.01);
        QVERIFY(reportBoxRect(geometry, true, 0, true, 0, 2).right() <
                reportBoxRect(geometry, true, 1, true, 0, 0).left());
        QCOMPARE(reportBoxRect(geometry, true, 0, true, 0, 0).left(), geometry.marginLeft);
    }

    // 70 rows: 56 on the first page (two columns of 28), 14 on the second; read back from the PDF.
    void pdfKeepsTheGridsOrder() {
        // Reading the PDF back needs an outside program; without it the test is skipped instead of
        // failing.
        if (!toolAvailable(QStringLiteral("pdftotext")))
            QSKIP("pdftotext (poppler-utils) is not installed");
        const int rows = 70;
        const QString pdf = m_dir.filePath(QStringLiteral("table.pdf"));
        QVERIFY(saveTareReportPdf(pdf, numberedTable(rows)));
        bool ok = false;
        const QList<Word> words = pdfWords(pdf, &ok);
        QVERIFY(ok);

        const Word *title = findWord(words, QStringLiteral("Тарировочная"));
        QVERIFY(title);
        QCOMPARE(title->page, 0);
        // One counter per expected page; the page < 3 test in the loop keeps an extra page from
        // writing past the array.
        int headers[3] = {0, 0, 0};
        for (const Word &word : words)
            if (word.text == u"ДУТ" && word.page < 3)
                ++headers[word.page];
        QCOMPARE(headers[0], 2); // one header per column
        // The 14 rows left for this page fit in its first column of 31, so the second column is
        // not begun and gets no header.
        QCOMPARE(headers[1], 1);
        QCOMPARE(headers[2], 1); // the curve's axis title
        const Word *curve = findWord(words, QStringLiteral("кривая"));
        QVERIFY(curve);
        QCOMPARE(curve->page, 2);

        const ReportLayout layout{28, 31, 2};
        const Word *previous = nullptr;
        for (int i = 1; i <= rows; ++i) {
            // The expected place comes from reportSlot(), so this checks that the drawing follows
            // the same arithmetic that placeOfRows() tests.
            const ReportSlot slot = reportSlot(i - 1, layout);
            const Word *number = findWord(words, QString::number(i));
            const Word *volume = findWord(words, QString::number(1000 + 10 * i));
            const Word *value = findWord(words, QString::number(30000 + i));
            QVERIFY2(number && volume && value, qPrintable(QString::number(i)));
            QCOMPARE(number->page, slot.page);
            QCOMPARE(volume->page, slot.page);
            QVERIFY(qAbs(volume->box.center().y() - number->box.center().y()) < 2);
            QVERIFY(qAbs(value->box.center().y() - number->box.center().y()) < 2);
            QVERIFY(number->box.right() < volume->box.left());
            QVERIFY(volume->box.right() < value->box.left());
            // The left edge of the title serves as the divide: numbers of the left column start at
            // or before it, those of the right column after it.
            const bool rightColumn = number->box.left() > title->box.left();
            QCOMPARE(rightColumn, slot.column == 1);
            // Slot 0 starts again at the top of a column, so row 29 is not below row 28 and the
            // comparison is left out there.
            if (previous && slot.slot > 0)
                QVERIFY(number->box.top() > previous->box.top());
            previous = number;
        }
    }

    // The curve needs a row with a volume and a value; a table without one prints only its rows.
    void curvePageOnlyForACurve_data() {
        // The cells list volume and value in turn. The page count is one page of rows plus, where
        // a row has both cells filled, one for the curve.
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<int>("pages");
        QTest::newRow("rows") << QStringList{"0", "30", "10", "100"} << 2;
        QTest::newRow("one complete row") << QStringList{"0", "30", "", ""} << 2;
        QTest::newRow("no complete row") << QStringList{"", "", "5", ""} << 1;
    }

    void curvePageOnlyForACurve() {
        QFETCH(QStringList, cells);
        QFETCH(int, pages);
        QList<TareRow> rows;
        // Takes two cells per row; the bound i + 1 keeps a leftover single cell from being read as
        // a pair.
        for (qsizetype i = 0; i + 1 < cells.size(); i += 2)
            rows.append({cells[i], cells[i + 1]});
        // The dialog gets no parent, so the unique_ptr has to delete it.
        std::unique_ptr<QPrintPreviewDialog> dialog(
            createTarePrintPreview(TareTable::fromRows(rows), nullptr));
        auto *view = dialog->findChild<QPrintPreviewWidget *>();
        QVERIFY(view);
        // The dialog is not shown here, so the test itself asks the widget to paint its pages
        // before counting them.
        view->updatePreview();
        QCOMPARE(view->pageCount(), pages);
    }

    // The subfolder "missing" is not created, so the file cannot be opened and saving has to
    // return false.
    void unwritablePdfIsReported() {
        QVERIFY(!saveTareReportPdf(m_dir.filePath(QStringLiteral("missing/table.pdf")), numberedTable(3)));
    }

    void previewIsReadyToShow() {
        std::unique_ptr<QPrintPreviewDialog> dialog(createTarePrintPreview(numberedTable(70), nullptr));
        QCOMPARE(dialog->size(), QSize(1200, 800));
        QCOMPARE(dialog->printer()->pageLayout().pageSize().id(), QPageSize::A4);
        QCOMPARE(dialog->printer()->pageLayout().orientation(), QPageLayout::Portrait);
        // The action is looked up by its object name, so renaming it in the preview breaks this
        // check.
        QVERIFY(dialog->findChild<QAction *>(QStringLiteral("savePdfAction")));
        auto *view = dialog->findChild<QPrintPreviewWidget *>();
        QVERIFY(view);
        QCOMPARE(view->zoomMode(), QPrintPreviewWidget::FitToWidth);
        view->updatePreview();
        QCOMPARE(view->pageCount(), 3); // two of rows, one of the curve
    }
};

// The preview is a widget and needs a QApplication, which QTEST_MAIN creates because QtWidgets is
// included.
QTEST_MAIN(TareReportTest)
#include "tst_tare_report.moc"
