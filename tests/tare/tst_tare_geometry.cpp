// Tables calculated from a tank's shape: the volume at a level for each shape, the rows spread over
// the probe, and the refusals of impossible input. Expected litres are worked out by hand or by the
// plain formula of the shape in the test.

#include "tare/GeometryTable.h"
#include "tare/TankGeometry.h"
#include "tare/TareTransfer.h"

#include <QTest>

#include <cmath>
#include <numbers>

using namespace orsa;

Q_DECLARE_METATYPE(orsa::TankGeometry)
Q_DECLARE_METATYPE(orsa::GeometryField)
Q_DECLARE_METATYPE(orsa::GeometryTableRequest)

namespace {

TankGeometry rectangular(double length, double width, double height) {
    return {TankShape::Rectangular, length, width, height, 0};
}
TankGeometry standing(double diameter, double height) {
    return {TankShape::VerticalCylinder, 0, 0, height, diameter};
}
TankGeometry lying(double diameter, double length) {
    return {TankShape::HorizontalCylinder, length, 0, 0, diameter};
}

GeometryTableRequest request(const TankGeometry &tank, double probeLength, double offset, int rows,
                             double dead = 0) {
    return {tank, {probeLength, offset}, dead, rows};
}

QList<int> column(const TareTable &table, int column) {
    QList<int> numbers;
    for (int r = 1; r <= table.rowCount(); ++r)
        numbers << table.text(r, column).toInt();
    return numbers;
}

// N of a row at a wetted share of the probe, as the calibration's line gives it: 30 .. 4095.
int levelN(double share) {
    return qRound(30 + 4065 * share);
}

// Row i of 128 over 10 litres holds round(10·i/127) litres, which first reaches k at
// i = ceil(12.7·(k − 0.5)); the top row takes the place of the one that reached 10.
QList<int> smallTankValues() {
    QList<int> values{30};
    for (int k = 1; k < 10; ++k)
        values << levelN(std::ceil(12.7 * (k - 0.5)) / 127);
    return values << 4095;
}

} // namespace

class TareGeometryTest : public QObject {
    Q_OBJECT

private slots:
    void litresAtLevel_data() {
        QTest::addColumn<TankGeometry>("tank");
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("litres");
        // π · 0.3² m² · 1 m
        QTest::newRow("lying 600x1000 full") << lying(600, 1000) << 600.0 << 282.74;
        QTest::newRow("lying 600x1000 half") << lying(600, 1000) << 300.0 << 141.37;
        // segment below a chord at r/2: r²·π/3 − (r/2)·√(r² − r²/4) = 55 276.6 mm², times 1000 mm
        QTest::newRow("lying 600x1000 quarter height") << lying(600, 1000) << 150.0 << 55.28;
        QTest::newRow("lying 600x1000 three quarters")
            << lying(600, 1000) << 450.0 << 227.47; // full less the quarter: 282.743 − 55.277
        QTest::newRow("lying above the top counts as full") << lying(600, 1000) << 900.0 << 282.74;
        QTest::newRow("lying below the bottom counts as empty") << lying(600, 1000) << -5.0 << 0.0;
        // π · 0.25² m² · 1 m and · 0.4 m
        QTest::newRow("standing 500x1000 full") << standing(500, 1000) << 1000.0 << 196.35;
        QTest::newRow("standing 500x1000 at 400") << standing(500, 1000) << 400.0 << 78.54;
        QTest::newRow("rectangular 1000x500x400 full") << rectangular(1000, 500, 400) << 400.0 << 200.0;
        QTest::newRow("rectangular 1000x500x400 at 100") << rectangular(1000, 500, 400) << 100.0 << 50.0;
    }
    void litresAtLevel() {
        QFETCH(TankGeometry, tank);
        QFETCH(double, level);
        QFETCH(double, litres);
        QVERIFY2(std::abs(tankLitresAt(tank, level) - litres) < 0.005,
                 qPrintable(QString::number(tankLitresAt(tank, level), 'f', 4)));
    }

    void heightIsTheLyingCylindersDiameter() {
        QCOMPARE(tankHeightMm(lying(600, 1000)), 600.0);
        QCOMPARE(tankHeightMm(standing(500, 1000)), 1000.0);
        QCOMPARE(tankHeightMm(rectangular(1000, 500, 400)), 400.0);
    }

    // The volume of a rectangular tank is proportional to the level, and so to N.
    void rectangularIsLinear_data() {
        QTest::addColumn<int>("rows");
        for (int rows : {2, 5, 11, 128})
            QTest::addRow("%d rows", rows) << rows;
    }
    void rectangularIsLinear() {
        QFETCH(int, rows);
        const GeometryTableResult result =
            tareTableFromGeometry(request(rectangular(1000, 500, 400), 400, 0, rows));
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.table.rowCount(), rows);
        for (int i = 0; i < rows; ++i) {
            const double share = double(i) / (rows - 1);
            QCOMPARE(result.table.text(i + 1, TareColVolume).toInt(), qRound(200 * share));
            QCOMPARE(result.table.text(i + 1, TareColValue).toInt(), levelN(share));
        }
        QCOMPARE(result.fullLitres, 200.0);
    }

    void rowsFollowTheShape_data() {
        QTest::addColumn<GeometryTableRequest>("input");
        QTest::addColumn<QList<int>>("volumes");
        QTest::addColumn<QList<int>>("values");
        QTest::newRow("lying cylinder, 3 rows")
            << request(lying(600, 1000), 600, 0, 3) << QList<int>{0, 141, 283}
            << QList<int>{30, levelN(0.5), 4095};
        QTest::newRow("lying cylinder, 5 rows")
            << request(lying(600, 1000), 600, 0, 5) << QList<int>{0, 55, 141, 227, 283}
            << QList<int>{30, levelN(0.25), levelN(0.5), levelN(0.75), 4095};
        QTest::newRow("standing cylinder, 3 rows")
            << request(standing(500, 1000), 1000, 0, 3) << QList<int>{0, 98, 196}
            << QList<int>{30, levelN(0.5), 4095};
        // A probe shorter than the tank reaches the full point below the top: the table ends with
        // the maximum N at what the tank holds there (150 of 200 l).
        QTest::newRow("probe shorter than the tank")
            << request(rectangular(1000, 500, 400), 300, 0, 4) << QList<int>{0, 50, 100, 150}
            << QList<int>{30, levelN(1.0 / 3), levelN(2.0 / 3), 4095};
        // A probe longer than the tank never reaches its full point: the full tank wets 4/5 of it.
        QTest::newRow("probe longer than the tank")
            << request(rectangular(1000, 500, 400), 500, 0, 3) << QList<int>{0, 100, 200}
            << QList<int>{30, levelN(0.4), levelN(0.8)};
        // Mounted 50 mm above the bottom: the 25 litres below are in every row.
        QTest::newRow("probe above the bottom")
            << request(rectangular(1000, 500, 400), 300, 50, 4) << QList<int>{25, 75, 125, 175}
            << QList<int>{30, levelN(1.0 / 3), levelN(2.0 / 3), 4095};
        QTest::newRow("dead volume below the probe")
            << request(rectangular(1000, 500, 400), 400, 0, 3, 12) << QList<int>{12, 112, 212}
            << QList<int>{30, 2063, 4095};
        // 10 litres over 128 rows: only rows that gain a whole litre are kept, the top one always.
        QTest::newRow("small tank, many rows")
            << request(rectangular(100, 100, 1000), 1000, 0, 128)
            << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << smallTankValues();
    }
    void rowsFollowTheShape() {
        QFETCH(GeometryTableRequest, input);
        QFETCH(QList<int>, volumes);
        QFETCH(QList<int>, values);
        const GeometryTableResult result = tareTableFromGeometry(input);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(column(result.table, TareColVolume), volumes);
        QCOMPARE(column(result.table, TareColValue), values);
        // What the sensor accepts: whole numbers rising strictly.
        QVERIFY(planTableWrite(result.table).ok());
    }

    void refusals_data() {
        QTest::addColumn<GeometryTableRequest>("input");
        QTest::addColumn<GeometryField>("field");
        QTest::addColumn<QString>("error");
        const TankGeometry box = rectangular(1000, 500, 400);
        QTest::newRow("no length") << request(rectangular(0, 500, 400), 300, 0, 10) << GeometryField::Length
                                   << "длина бака должна быть больше 0 мм";
        QTest::newRow("negative width") << request(rectangular(1000, -1, 400), 300, 0, 10)
                                        << GeometryField::Width << "ширина бака должна быть больше 0 мм";
        QTest::newRow("no height") << request(standing(500, 0), 300, 0, 10) << GeometryField::Height
                                   << "высота бака должна быть больше 0 мм";
        QTest::newRow("no diameter") << request(lying(0, 1000), 300, 0, 10) << GeometryField::Diameter
                                     << "диаметр бака должен быть больше 0 мм";
        QTest::newRow("not a number") << request(lying(600, std::nan("")), 300, 0, 10)
                                      << GeometryField::Length << "длина бака должна быть больше 0 мм";
        QTest::newRow("no probe") << request(box, 0, 0, 10) << GeometryField::ProbeLength
                                  << "длина зонда должна быть больше 0 мм";
        QTest::newRow("probe below the bottom") << request(box, 300, -1, 10) << GeometryField::ProbeOffset
                                                << "расстояние от дна до зонда не может быть меньше 0 мм";
        QTest::newRow("probe above the top")
            << request(box, 300, 400, 10) << GeometryField::ProbeOffset
            << "зонд начинается на 400 мм от дна, а высота бака 400 мм: он должен начинаться в баке";
        QTest::newRow("negative dead volume") << request(box, 300, 0, 10, -2) << GeometryField::DeadVolume
                                              << "мёртвый объём не может быть меньше 0 л";
        QTest::newRow("one row") << request(box, 300, 0, 1) << GeometryField::Rows
                                 << "число строк должно быть от 2 до 128";
        QTest::newRow("129 rows") << request(box, 300, 0, 129) << GeometryField::Rows
                                  << "число строк должно быть от 2 до 128";
        // 10 m × 10 m × 1 m = 100 000 litres: row 7 of 10 would hold 66 667.
        QTest::newRow("more litres than a table holds")
            << request(rectangular(10000, 10000, 1000), 1000, 0, 10) << GeometryField::None
            << "строка 7: объём 66667 больше 59999 л: такую строку датчик считает пустой";
        // 6.5 m × 1 m × 10 m = 65 000 litres: a row count of a 16-bit word, and still no table. Row 19 of
        // 20 would hold 61 579 l, which the sensor would take for an empty row.
        QTest::newRow("65000 litres, 20 rows")
            << request(rectangular(6500, 1000, 10000), 10000, 0, 20) << GeometryField::None
            << "строка 19: объём 61579 больше 59999 л: такую строку датчик считает пустой";
        QTest::newRow("dead volume past what a table holds")
            << request(box, 400, 0, 10, 65400) << GeometryField::None
            << "строка 1: объём 65400 больше 59999 л: такую строку датчик считает пустой";
        QTest::newRow("dead volume of 60000 litres")
            << request(box, 400, 0, 10, 60000) << GeometryField::None
            << "строка 1: объём 60000 больше 59999 л: такую строку датчик считает пустой";

        // 10 mm × 10 mm × 100 mm = 0.01 litres
        QTest::newRow("less than a litre")
            << request(rectangular(10, 10, 100), 100, 0, 10) << GeometryField::None
            << "в пределах зонда объём бака меняется меньше чем на 1 л";
    }
    void refusals() {
        QFETCH(GeometryTableRequest, input);
        QFETCH(GeometryField, field);
        QFETCH(QString, error);
        const GeometryTableResult result = tareTableFromGeometry(input);
        QVERIFY(!result.ok);
        QCOMPARE(result.badField, field);
        QCOMPARE(result.error, error);
        QCOMPARE(result.table, TareTable::cleared());
    }

    // Only the rows the probe measures must fit a table row: the tank may hold more above it.
    void rowsUpToTheLimitAreKept_data() {
        QTest::addColumn<GeometryTableRequest>("input");
        QTest::addColumn<int>("topVolume");
        // 6 m × 1 m × 10 m: the probe's upper end at 9999.8 mm holds 59 999 l.
        QTest::newRow("the top row at 59999")
            << request(rectangular(6000, 1000, 10000), 9999.8, 0, 20) << 59999;
        // 6.5 m × 1 m × 10 m holds 65 000 l; a 9 m probe measures up to 58 500 l.
        QTest::newRow("a shorter probe in a larger tank")
            << request(rectangular(6500, 1000, 10000), 9000, 0, 20) << 58500;
    }
    void rowsUpToTheLimitAreKept() {
        QFETCH(GeometryTableRequest, input);
        QFETCH(int, topVolume);
        const GeometryTableResult result = tareTableFromGeometry(input);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(column(result.table, TareColVolume).back(), topVolume);
        QVERIFY(planTableWrite(result.table).ok());
    }

    // Litres far beyond what a whole number holds are refused by their digits, not wrapped.
    void aHugeTankIsRefusedAtItsSecondRow() {
        const GeometryTableResult result =
            tareTableFromGeometry(request(rectangular(1e150, 1e150, 1000), 1000, 0, 10));
        QVERIFY(!result.ok);
        QVERIFY2(result.error.startsWith(QStringLiteral("строка 2: объём 1")), qPrintable(result.error));
        QVERIFY(result.error.endsWith(QStringLiteral(" больше 59999 л: такую строку датчик считает пустой")));
    }

    // Sizes a shape does not use are not checked: a cylinder needs no width.
    void unusedSizesAreIgnored() {
        TankGeometry tank = lying(600, 1000);
        tank.widthMm = -7;
        tank.heightMm = 0;
        QVERIFY(tareTableFromGeometry(request(tank, 600, 0, 10)).ok);
    }
};

QTEST_GUILESS_MAIN(TareGeometryTest)
#include "tst_tare_geometry.moc"
