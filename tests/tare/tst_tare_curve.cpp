// The tare curve: which cells break the rising order (the one check the write and the page share),
// the points and the live value's place on the curve, the axes' steps, and the curve painted for
// paper with its breaks and marker in their colours.

#include "tare/TareCurve.h"
#include "tare/TareTransfer.h"
#include "tare/print/TareCurvePaint.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace orsa;

// Turns short lists of cell strings into tare tables and checks what the curve code makes of them:
// breaks in the rising order, the points, the volume at a given value, the axis ranges and steps,
// and the painted picture. A slot with a _data partner runs once for each row that partner adds
// and fetches the columns by name. Breaks are compared as text, and painting is judged by counting
// pixels near three colours in an offscreen image. The slots share no state, so each can run
// alone.
Q_DECLARE_METATYPE(orsa::TareTable)

namespace {

// Cells in pairs: volume, value, volume, value, ...
TareTable table(const QStringList &cells) {
    QList<TareRow> rows;
    // The bound i + 1 leaves out a lone cell at the end, so five strings give two rows; an empty
    // list hands fromRows no rows at all.
    for (qsizetype i = 0; i + 1 < cells.size(); i += 2)
        rows.append({cells[i], cells[i + 1]});
    return TareTable::fromRows(rows);
}

// Breaks as "row:column:repeated|fell" for readable comparisons.
QStringList describe(const QList<TareOrderBreak> &breaks) {
    // Rows and columns count from 1, volume being column 1 and value column 2: a value repeated in
    // the third row reads "3:2:repeated". Text lets a failed comparison print the breaks
    // themselves.
    QStringList out;
    for (const TareOrderBreak &b : breaks)
        out << QStringLiteral("%1:%2:%3")
                   .arg(b.cell.row)
                   .arg(b.cell.column)
                   .arg(b.repeated ? QStringLiteral("repeated") : QStringLiteral("fell"));
    return out;
}

// A pixel counts when red, green and blue each differ from the colour by less than 24, which takes
// in slightly blended pixels but not ones mixed far into the white. Callers therefore test loose
// lower bounds, or exactly zero.
int pixelsNear(const QImage &image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAbs(qRed(p) - qRed(colour)) < 24 && qAbs(qGreen(p) - qGreen(colour)) < 24 &&
                qAbs(qBlue(p) - qBlue(colour)) < 24)
                ++count;
        }
    return count;
}

QImage painted(const TareTable &t, std::optional<double> live = std::nullopt) {
    QImage image(480, 360, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and any of them could fall near a counted colour.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintTareCurve(painter, QRectF(0, 0, 480, 360), t, live);
    // Ends the drawing while the image is still in place, before it is handed to the caller.
    painter.end();
    return image;
}

} // namespace

class TestTareCurve : public QObject {
    Q_OBJECT

private slots:
    void orderBreaks_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QStringList>("breaks");
        QTest::newRow("rising") << QStringList{"0", "30", "10", "100", "20", "200"} << QStringList{};
        QTest::newRow("one row") << QStringList{"5", "30"} << QStringList{};
        QTest::newRow("repeated value")
            << QStringList{"0", "30", "10", "100", "20", "100"} << QStringList{"3:2:repeated"};
        QTest::newRow("repeated volume")
            << QStringList{"0", "30", "10", "100", "10", "200"} << QStringList{"3:1:repeated"};
        QTest::newRow("value falls") << QStringList{"0", "300", "10", "100", "20", "400"}
                                     << QStringList{"2:2:fell"};
        // Both columns of row 2 break at once: 5 is below 10 and 300 equals 300. The volume comes
        // first because breaks are listed by column within a row.
        QTest::newRow("both in one row")
            << QStringList{"10", "300", "5", "300"} << QStringList{"2:1:fell", "2:2:repeated"};
        QTest::newRow("every break, in row order")
            << QStringList{"0", "30", "0", "40", "20", "35", "30", "50"}
            << QStringList{"2:1:repeated", "3:2:fell"};
        // While a row is being typed its empty cell is passed over: the next number is compared with
        // the last number above it.
        QTest::newRow("empty cell passed over")
            << QStringList{"0", "30", "", "", "0", "20"} << QStringList{"3:1:repeated", "3:2:fell"};
        // Neither "x" nor 70000 takes part in the comparison, so row 3 is held against row 1: 10
        // over 0 and 40 over 30. If 70000 counted, the 40 would be a fall.
        QTest::newRow("no number passed over")
            << QStringList{"0", "30", "x", "70000", "10", "40"} << QStringList{};
    }

    void orderBreaks() {
        QFETCH(QStringList, cells);
        QFETCH(QStringList, breaks);
        QCOMPARE(describe(findTareOrderBreaks(table(cells))), breaks);
    }

    // The write refuses the first break the page shows, no other.
    void writeRefusesTheFirstBreak_data() {
        QTest::addColumn<QStringList>("cells");
        // Two breaks, the repeated 100 in row 3 and the fall to 90 in row 4: the plan has to name
        // row 3.
        QTest::newRow("repeated value") << QStringList{"0", "30", "10", "100", "20", "100", "30", "90"};
        QTest::newRow("volume falls") << QStringList{"0", "30", "10", "100", "5", "200"};
        QTest::newRow("both in one row") << QStringList{"10", "300", "5", "300"};
    }

    void writeRefusesTheFirstBreak() {
        QFETCH(QStringList, cells);
        const TareTable t = table(cells);
        const TableWritePlan plan = planTableWrite(t);
        QVERIFY(!plan.ok());
        QCOMPARE(plan.problem, TareCellProblem::NotRising);
        // first() needs a list that is not empty, so each row of the _data function must hold at
        // least one break.
        QCOMPARE(plan.error, findTareOrderBreaks(t).first().cell);
    }

    void curveTakesCompleteRows() {
        // Row 2 has no value and gives no point, yet the later points keep their table rows 3 and
        // 4, so a point can still be traced to its cells.
        const TareCurve curve = tareCurve(table({"0", "30", "10", "", "20", "100", "30", "100"}));
        QCOMPARE(curve.points.size(), 3);
        QCOMPARE(curve.points[0].gridRow, 1);
        QCOMPARE(curve.points[1].gridRow, 3);
        QCOMPARE(curve.points[2].gridRow, 4);
        QCOMPARE(curve.points[1].value, 100.0);
        QCOMPARE(curve.points[1].volume, 20.0);
        QVERIFY(!curve.points[1].broken);
        QVERIFY(curve.points[2].broken); // repeats the value 100
        QCOMPARE(curve.brokenCount(), 1);
    }

    void volumeAt_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("volume");
        const QStringList rising{"0", "100", "50", "200", "150", "400"};
        QTest::newRow("on a point") << rising << 200.0 << 50.0;
        // 300 lies halfway between the values 200 and 400, so the volume lies halfway between 50
        // and 150: 100.
        QTest::newRow("between points") << rising << 300.0 << 100.0;
        QTest::newRow("below the table") << rising << 20.0 << 0.0;
        QTest::newRow("above the table: the last volume") << rising << 900.0 << 150.0;
        QTest::newRow("single row") << QStringList{"40", "500"} << 800.0 << 40.0;
        // 450 is reached only on the last stretch, from 300 to 500: 60 + 40 * (150 / 200) = 90.
        QTest::newRow("rising stretch after a fall")
            << QStringList{"0", "100", "50", "400", "60", "300", "100", "500"} << 450.0 << 90.0;
        // 260 lies in no rising stretch: the nearest point (300) gives its volume.
        QTest::newRow("no rising stretch: the nearest point")
            << QStringList{"0", "300", "10", "100", "20", "200"} << 260.0 << 0.0;
    }

    void volumeAt() {
        QFETCH(QStringList, cells);
        QFETCH(double, value);
        QFETCH(double, volume);
        const std::optional<double> found = tareCurveVolumeAt(tareCurve(table(cells)), value);
        QVERIFY(found);
        // QCOMPARE allows doubles a tiny relative error, which shrinks to nothing at zero: an
        // expected 0.0 must be met exactly.
        QCOMPARE(*found, volume);
    }

    void volumeAtWithoutPoints() { QVERIFY(!tareCurveVolumeAt(tareCurve(TareTable::cleared()), 100)); }

    void rangeIncludesTheLiveValueAndIsNeverEmpty() {
        const TareCurve curve = tareCurve(table({"10", "300"}));
        const TareCurveRange single = tareCurveRange(curve);
        QVERIFY(single.maxValue > single.minValue);
        QVERIFY(single.maxVolume > single.minVolume);
        // With a live value the range already has a span, 300 to 900, and is kept as it is; it is
        // not stretched down to 0 as for a single row alone.
        const TareCurveRange live = tareCurveRange(curve, 900.0);
        QCOMPARE(live.minValue, 300.0);
        QCOMPARE(live.maxValue, 900.0);
    }

    // The axes of a table with few numbers, and the labels of their marks (whole numbers, as the
    // window and the paper print them): from 0, each label once, never "-0".
    void fewPointsGetReadableAxes_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("valueRange");
        QTest::addColumn<QString>("valueLabels");
        QTest::addColumn<QString>("volumeRange");
        QTest::addColumn<QString>("volumeLabels");
        QTest::newRow("no numbers") << QStringList{} << "0..1"
                                    << "0 1"
                                    << "0..1"
                                    << "0 1";
        QTest::newRow("the page's starting row") << QStringList{"0", "30"} << "0..60"
                                                 << "0 10 20 30 40 50 60"
                                                 << "0..1"
                                                 << "0 1";
        // A lone number n gets the axis 0 to 2n, here 0..1000 and 0..80. The steps are 1000 / 6 =
        // 167 raised to 200, and 80 / 6 = 13.3 raised to 20.
        QTest::newRow("one row") << QStringList{"40", "500"} << "0..1000"
                                 << "0 200 400 600 800 1000"
                                 << "0..80"
                                 << "0 20 40 60 80";
        QTest::newRow("one row of zeros") << QStringList{"0", "0"} << "0..1"
                                          << "0 1"
                                          << "0..1"
                                          << "0 1";
        // Each axis is settled by itself: the equal volumes widen to 0..20 while the values keep
        // their own 30..60. Six steps of 5 give seven marks, so the count passed in is of steps,
        // not marks.
        QTest::newRow("two rows of one volume") << QStringList{"10", "30", "10", "60"} << "30..60"
                                                << "30 35 40 45 50 55 60"
                                                << "0..20"
                                                << "0 5 10 15 20";
        QTest::newRow("a span of three") << QStringList{"0", "30", "3", "31"} << "30..31"
                                         << "30 31"
                                         << "0..3"
                                         << "0 1 2 3";
    }

    void fewPointsGetReadableAxes() {
        QFETCH(QStringList, cells);
        QFETCH(QString, valueRange);
        QFETCH(QString, valueLabels);
        QFETCH(QString, volumeRange);
        QFETCH(QString, volumeLabels);
        const auto span = [](double low, double high) { return QStringLiteral("%1..%2").arg(low).arg(high); };
        // Prints marks without decimals, so a step below 1 would show as a repeated label: 0, 0.2
        // and 0.4 would all read "0".
        const auto labels = [](double low, double high) {
            QStringList out;
            for (double mark : tareAxisMarks(low, high, 6))
                out << QString::number(mark, 'f', 0);
            return out.join(' ');
        };
        const TareCurveRange range = tareCurveRange(tareCurve(table(cells)));
        QCOMPARE(span(range.minValue, range.maxValue), valueRange);
        QCOMPARE(labels(range.minValue, range.maxValue), valueLabels);
        QCOMPARE(span(range.minVolume, range.maxVolume), volumeRange);
        QCOMPARE(labels(range.minVolume, range.maxVolume), volumeLabels);
    }

    void axisStep_data() {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("step");
        // The span over the count is raised to a round step: 4095 / 5 = 819 becomes 1000, 400 / 5
        // = 80 becomes 100, and 90 / 6 = 15 becomes 20. A step that is already round, 5 / 5 = 1,
        // stays.
        QTest::newRow("0..4095 in 5") << 0.0 << 4095.0 << 5 << 1000.0;
        QTest::newRow("0..400 in 5") << 0.0 << 400.0 << 5 << 100.0;
        QTest::newRow("0..90 in 6") << 0.0 << 90.0 << 6 << 20.0;
        QTest::newRow("30..35 in 5") << 30.0 << 35.0 << 5 << 1.0;
        QTest::newRow("empty span") << 7.0 << 7.0 << 5 << 1.0;
        QTest::newRow("span of one in 6: whole numbers") << 0.0 << 1.0 << 6 << 1.0;
        QTest::newRow("span of 3 in 6: whole numbers") << 0.0 << 3.0 << 6 << 1.0;
    }

    void axisStep() {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(int, count);
        QFETCH(double, step);
        QCOMPARE(tareAxisStep(low, high, count), step);
    }

    // On paper the breaks are in the break colour and the live value is a ring in its colour.
    void paintedCurve_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<bool>("breaks");
        QTest::newRow("rising") << QStringList{"0", "30", "100", "1000", "200", "2000"} << false;
        QTest::newRow("repeated value") << QStringList{"0", "30", "100", "1000", "200", "1000"} << true;
        QTest::newRow("falling value") << QStringList{"0", "30", "100", "1000", "200", "900"} << true;
    }

    void paintedCurve() {
        QFETCH(QStringList, cells);
        QFETCH(bool, breaks);
        const QImage image = painted(table(cells));
        QVERIFY(pixelsNear(image, kTareCurveRgb) > 50);
        // Compares both ways: a broken table must show the break colour and a rising one must show
        // hardly any of it.
        QCOMPARE(pixelsNear(image, kTareBreakRgb) > 20, breaks);
        QCOMPARE(pixelsNear(image, kTareLiveRgb), 0);
        QVERIFY(pixelsNear(painted(table(cells), 500.0), kTareLiveRgb) > 20);
    }
};

// QTEST_MAIN starts a GUI application, which QPainter needs for fonts. The moc include has to
// follow the class, since Q_OBJECT stands in a .cpp file.
QTEST_MAIN(TestTareCurve)
#include "tst_tare_curve.moc"
