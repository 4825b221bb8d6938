/*
 * Checks the arithmetic and the state of a window drag with plain points, no window needed. A left
 * press fixes where the pointer grips the window, moves then answer with the new window position,
 * and release ends the drag. Outside a drag a move answers nullopt.
 */
#include "ui/DragState.h"

#include <QTest>

using namespace orsa;

class TestDragState : public QObject {
    Q_OBJECT

private slots:
    void leftButtonDragKeepsGripUnderPointer() {
        DragState drag;
        // The grip is (110 - 100, 220 - 200) = (10, 20). Later answers are the pointer minus that,
        // so (150, 230) gives (140, 210).
        QVERIFY(drag.press(Qt::LeftButton, QPoint(110, 220), QPoint(100, 200)));
        QCOMPARE(drag.move(QPoint(150, 230)), std::optional<QPoint>(QPoint(140, 210)));
        QCOMPARE(drag.move(QPoint(90, 190)), std::optional<QPoint>(QPoint(80, 170)));
        QVERIFY(drag.release(Qt::LeftButton));
        QCOMPARE(drag.move(QPoint(0, 0)), std::nullopt);
    }

    void otherButtons_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }

    void otherButtons() {
        QFETCH(Qt::MouseButton, button);
        DragState drag;
        QVERIFY(!drag.press(button, QPoint(5, 5), QPoint(0, 0)));
        QVERIFY(!drag.dragging());
        QCOMPARE(drag.move(QPoint(50, 50)), std::nullopt);

        // Nor do they end a drag the left button started.
        QVERIFY(drag.press(Qt::LeftButton, QPoint(5, 5), QPoint(0, 0)));
        // The refused release leaves the grip (5, 5) in force, so (15, 25) still gives (10, 20).
        QVERIFY(!drag.release(button));
        QVERIFY(drag.dragging());
        QCOMPARE(drag.move(QPoint(15, 25)), std::optional<QPoint>(QPoint(10, 20)));
    }

    void releaseWithoutDragChangesNothing() {
        DragState drag;
        QVERIFY(!drag.release(Qt::LeftButton));
        QVERIFY(!drag.dragging());
    }
};

QTEST_GUILESS_MAIN(TestDragState)
#include "tst_dragstate.moc"
