/*
 * Checks the arithmetic behind resizing by the window border, without creating a window. ZoneAt()
 * turns a pointer position into a zone, ZoneCursor() turns the zone into a cursor shape, and
 * ResizedGeometry() applies a drag offset to the starting rectangle and limits the result to a
 * minimum size. The tests are table driven, with rows placed on both sides of the limits.
 */
#include "mainwindow/logic/ResizeZones.h"

#include <QTest>

using namespace orsa;

// Lets the enum be stored in a QVariant, which the data columns and QFETCH rely on. It has to
// stand at global scope, outside the namespaces.
Q_DECLARE_METATYPE(orsa::ResizeZone)

namespace {
// Panel size for the zone tests. It equals the minimum below in value, but the two are used by
// different tests and can change separately.
const QSize kPanel(700, 560);
const QSize kMinimum(700, 560);
} // namespace

class TestResizeZones : public QObject {
    Q_OBJECT

private slots:
    // The zone table in its order on a 700 x 560 panel: the first test that holds decides.
    void zoneAt_data() {
        // An edge is 10 pixels deep and a corner reaches 20 along it. On the near side that means
        // x below 10, on the far side x above W - 10, so 9 and 691 are inside while 10 and 690 are
        // not.
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<ResizeZone>("zone");
        QTest::addColumn<int>("cursor");
        QTest::newRow("left edge, top 20: top-left")
            << QPoint(9, 19) << ZoneTopLeft << int(Qt::SizeFDiagCursor);
        QTest::newRow("left edge, y 20: left") << QPoint(0, 20) << ZoneLeft << int(Qt::SizeHorCursor);
        QTest::newRow("left edge, bottom 20: bottom-left")
            << QPoint(5, 541) << ZoneBottomLeft << int(Qt::SizeBDiagCursor);
        // 560 - 20 = 540 still belongs to the plain edge; the corner begins at 541, as the row
        // before shows.
        QTest::newRow("left edge, y H-20: left") << QPoint(5, 540) << ZoneLeft << int(Qt::SizeHorCursor);
        QTest::newRow("right edge, top: top-right")
            << QPoint(691, 0) << ZoneTopRight << int(Qt::SizeBDiagCursor);
        QTest::newRow("right edge, bottom: bottom-right")
            << QPoint(699, 559) << ZoneBottomRight << int(Qt::SizeFDiagCursor);
        QTest::newRow("right edge, middle: right") << QPoint(695, 300) << ZoneRight << int(Qt::SizeHorCursor);
        QTest::newRow("x = W-10 is not the right edge")
            << QPoint(690, 300) << ZoneNone << int(Qt::ArrowCursor);
        QTest::newRow("x = 10 is not the left edge") << QPoint(10, 300) << ZoneNone << int(Qt::ArrowCursor);
        // x = 19 is past the left edge's 10 pixels, so the top edge decides here and its first 20
        // pixels give the corner.
        QTest::newRow("top edge, left 20: top-left")
            << QPoint(19, 9) << ZoneTopLeft << int(Qt::SizeFDiagCursor);
        QTest::newRow("top edge, right 20: top-right")
            << QPoint(681, 2) << ZoneTopRight << int(Qt::SizeBDiagCursor);
        QTest::newRow("top edge, x W-20: top") << QPoint(680, 2) << ZoneTop << int(Qt::SizeVerCursor);
        QTest::newRow("top edge, middle: top") << QPoint(350, 0) << ZoneTop << int(Qt::SizeVerCursor);
        QTest::newRow("y = 10 is not the top edge") << QPoint(350, 10) << ZoneNone << int(Qt::ArrowCursor);
        QTest::newRow("bottom edge, left 20: bottom-left")
            << QPoint(15, 555) << ZoneBottomLeft << int(Qt::SizeBDiagCursor);
        // x = 685 is not on the right edge, which starts at 691, but it lies above 680 on the
        // bottom edge and so counts as the corner.
        QTest::newRow("bottom edge, right 20: bottom-right")
            << QPoint(685, 551) << ZoneBottomRight << int(Qt::SizeFDiagCursor);
        QTest::newRow("bottom edge, middle: bottom")
            << QPoint(300, 559) << ZoneBottom << int(Qt::SizeVerCursor);
        QTest::newRow("y = H-10 is not the bottom edge")
            << QPoint(300, 550) << ZoneNone << int(Qt::ArrowCursor);
        QTest::newRow("inside") << QPoint(350, 280) << ZoneNone << int(Qt::ArrowCursor);
    }

    void zoneAt() {
        QFETCH(QPoint, pos);
        QFETCH(ResizeZone, zone);
        QFETCH(int, cursor);
        QCOMPARE(ZoneAt(pos, kPanel), zone);
        // Compared as int because the cursor column holds the shape as a plain number.
        QCOMPARE(int(ZoneCursor(zone)), cursor);
    }

    // Each zone's rule, from a 900 x 700 window at (100, 50), and the clamp at the minimum size.
    void resizedGeometry_data() {
        QTest::addColumn<ResizeZone>("zone");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QRect>("expected");
        // The dragged edges move and the opposite ones stay: left 100 + 10 and top 50 + 20, with
        // the right edge at 1000 and the bottom at 750 leaving 890 x 680.
        QTest::newRow("top-left") << ZoneTopLeft << QPoint(10, 20) << QRect(110, 70, 890, 680);
        // An edge zone uses one axis of the offset; the 10 in x is ignored here.
        QTest::newRow("top") << ZoneTop << QPoint(10, -20) << QRect(100, 30, 900, 720);
        QTest::newRow("top-right") << ZoneTopRight << QPoint(30, 20) << QRect(100, 70, 930, 680);
        QTest::newRow("right") << ZoneRight << QPoint(-30, 40) << QRect(100, 50, 870, 700);
        QTest::newRow("bottom-right") << ZoneBottomRight << QPoint(15, 25) << QRect(100, 50, 915, 725);
        QTest::newRow("bottom") << ZoneBottom << QPoint(15, -25) << QRect(100, 50, 900, 675);
        QTest::newRow("bottom-left") << ZoneBottomLeft << QPoint(-40, 10) << QRect(60, 50, 940, 710);
        QTest::newRow("left") << ZoneLeft << QPoint(40, 10) << QRect(140, 50, 860, 700);
        QTest::newRow("none") << ZoneNone << QPoint(40, 10) << QRect(100, 50, 900, 700);
        // Past the minimum: the size stops at it and the opposite edge stays put.
        QTest::newRow("top-right dragged down past the minimum height keeps the bottom edge")
            << ZoneTopRight << QPoint(0, 500) << QRect(100, 190, 900, 560);
        // 900 - 400 = 500 is raised to 700, and the fixed right edge at 1000 puts the left one at
        // 300.
        QTest::newRow("left edge dragged right past the minimum width keeps the right edge")
            << ZoneLeft << QPoint(400, 0) << QRect(300, 50, 700, 700);
        QTest::newRow("top-left past both minimums keeps the bottom-right corner")
            << ZoneTopLeft << QPoint(1000, 1000) << QRect(300, 190, 700, 560);
        // 700 - 140 is exactly 560, the last offset that the limit does not shorten.
        QTest::newRow("top exactly to the minimum") << ZoneTop << QPoint(0, 140) << QRect(100, 190, 900, 560);
        // The moving edge is the one that stops, so for the right and bottom zones the position
        // stays unchanged.
        QTest::newRow("right below the minimum width")
            << ZoneRight << QPoint(-500, 0) << QRect(100, 50, 700, 700);
        QTest::newRow("bottom below the minimum height")
            << ZoneBottom << QPoint(0, -500) << QRect(100, 50, 900, 560);
        // The axes are limited separately: the width stops at 700 while the height still grows by
        // 30 to 730.
        QTest::newRow("bottom-left past the minimum width keeps the right edge")
            << ZoneBottomLeft << QPoint(300, 30) << QRect(300, 50, 700, 730);
    }

    void resizedGeometry() {
        QFETCH(ResizeZone, zone);
        QFETCH(QPoint, delta);
        QFETCH(QRect, expected);
        QCOMPARE(ResizedGeometry(zone, QRect(100, 50, 900, 700), delta, kMinimum), expected);
    }
};

// Points, sizes and rectangles need no GUI application, so the test can run without a display.
QTEST_GUILESS_MAIN(TestResizeZones)
#include "tst_resize_zones.moc"
