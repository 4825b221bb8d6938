// Where a window that belongs beside the main window opens: beside it where the screen has room,
// covering as little of it as it can where the screen has not, and on the screen always.

#include "mainwindow/logic/WindowPlacement.h"

#include <QTest>

using namespace orsa;

class TestWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void besideTheMainWindow_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("expected");
        const QRect fullHd(0, 0, 1920, 1040);
        const QSize curve(640, 480);
        QTest::newRow("room on the right")
            << fullHd << QRect(100, 100, 920, 590) << curve << QPoint(1028, 100);
        // A 920 x 590 window centred on a 1920 x 1040 desktop: 500 px free either side.
        QTest::newRow("centred, no side has room: the right edge")
            << fullHd << QRect(500, 225, 920, 590) << curve << QPoint(1280, 225);
        QTest::newRow("owner at the right edge: left of it")
            << fullHd << QRect(1000, 100, 920, 590) << curve << QPoint(352, 100);
        QTest::newRow("exactly fits on the right")
            << fullHd << QRect(0, 0, 1272, 590) << curve << QPoint(1280, 0);
        QTest::newRow("a pixel short on the right, room on the left")
            << fullHd << QRect(649, 0, 1272, 590) << curve << QPoint(1, 0);
        // 1366 x 728 free: no side holds 640 px beside a 920 px window.
        QTest::newRow("laptop, more room right: against the right edge")
            << QRect(0, 0, 1366, 728) << QRect(100, 60, 920, 590) << curve << QPoint(726, 60);
        QTest::newRow("laptop, more room left: against the left edge")
            << QRect(0, 0, 1366, 728) << QRect(400, 60, 920, 590) << curve << QPoint(0, 60);
        QTest::newRow("owner low on the screen: lifted to stay on it")
            << fullHd << QRect(100, 800, 920, 590) << curve << QPoint(1028, 560);
        QTest::newRow("owner partly above the screen: top edge")
            << fullHd << QRect(100, -50, 920, 590) << curve << QPoint(1028, 0);
        QTest::newRow("window larger than the screen: its top-left corner")
            << QRect(0, 0, 600, 400) << QRect(0, 0, 500, 300) << curve << QPoint(0, 0);
        // A second screen to the right of the first, with a panel at its top.
        QTest::newRow("screen not at the origin")
            << QRect(1920, 30, 1280, 994) << QRect(2000, 100, 920, 590) << curve << QPoint(2560, 100);
        QTest::newRow("owner beyond the screen's right edge")
            << fullHd << QRect(1800, 100, 920, 590) << curve << QPoint(1152, 100);
    }
    void besideTheMainWindow() {
        QFETCH(QRect, screen);
        QFETCH(QRect, owner);
        QFETCH(QSize, size);
        QFETCH(QPoint, expected);
        const QPoint at = BesideWindow(screen, owner, size);
        QCOMPARE(at, expected);
        if (size.width() <= screen.width() && size.height() <= screen.height())
            QVERIFY(screen.contains(QRect(at, size)));
    }
};

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
