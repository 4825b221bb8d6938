/*
 * Runs the picture lists, the hover image, the title drag and the refused-input mark against real
 * widgets and synthetic events. Slots with a _data partner run once per row and fetch its columns
 * by name. Widgets are built inside the slot that uses them, so no state passes between tests. The
 * hover and drag tests show a window and wait until it is exposed before they send mouse events.
 */
#include "ui/ErrorMark.h"
#include "ui/HoverImage.h"
#include "ui/Look.h"
#include "ui/Pictures.h"
#include "ui/WindowDrag.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace orsa;

class TestWidgets : public QObject {
    Q_OBJECT

private slots:
    void imageListsHaveTheirSizes_data() {
        QTest::addColumn<QList<QPixmap>>("list");
        QTest::addColumn<int>("count");
        QTest::addColumn<QSize>("size");
        // The lists are built in a data slot because pixmaps need the application object, which
        // QTEST_MAIN creates before any slot runs.
        QTest::newRow("check box") << pictures::checkBoxList() << 4 << QSize(16, 16);
        QTest::newRow("radio") << pictures::radioList() << 4 << QSize(16, 16);
        QTest::newRow("close") << pictures::closeList() << 2 << QSize(24, 24);
        QTest::newRow("message") << pictures::messageIcons() << 5 << QSize(48, 48);
        QTest::newRow("main window") << pictures::mainWindowList() << 9 << QSize(24, 24);
        QTest::newRow("logo") << pictures::logoList() << 2 << QSize(200, 150);
    }

    // Pairs are taken with j above i, so the nine main window pictures need 36 comparisons, and a
    // failure prints the two indexes that look alike.
    void imageListsHaveTheirSizes() {
        QFETCH(QList<QPixmap>, list);
        QFETCH(int, count);
        QFETCH(QSize, size);
        QCOMPARE(list.size(), count);
        QSet<qint64> distinct;
        for (const QPixmap &pixmap : list) {
            // At a device pixel ratio of 2 a 16 x 16 picture holds 32 x 32 pixels; dividing by the
            // ratio keeps the expected size independent of the screen.
            QCOMPARE(pixmap.deviceIndependentSize().toSize(), size);
            distinct.insert(pixmap.toImage().cacheKey());
        }
        // Every picture of a list differs from the others.
        for (int i = 0; i < list.size(); ++i)
            for (int j = i + 1; j < list.size(); ++j)
                QVERIFY2(list[i].toImage() != list[j].toImage(),
                         qPrintable(QStringLiteral("%1 %2").arg(i).arg(j)));
    }

    void highlightedCheckBoxFrameIsRed() {
        const QList<QPixmap> list = pictures::checkBoxList();
        // The frame's left edge, halfway down.
        const QColor normal = list[0].toImage().pixelColor(QPoint(1, 8) * list[0].devicePixelRatio());
        // Scaling the point keeps it on the same spot of the drawing: with a ratio of 2 it reads
        // pixel (2, 16).
        const QColor highlighted = list[1].toImage().pixelColor(QPoint(1, 8) * list[1].devicePixelRatio());
        QVERIFY(normal.red() < 150);
        // The green limit rules out a merely light pixel: white has red 255, but green 255 too.
        QVERIFY(highlighted.red() > 180 && highlighted.green() < 100);
    }

    void hoverImageSwapsPictures() {
        QWidget window;
        window.resize(100, 60);
        THoverImage image(&window);
        image.setGeometry(60, 10, 24, 24);
        image.setPictures(pictures::closeList());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Parks the pointer inside the window but off the picture, which covers x 60 to 83 and y
        // 10 to 33. A pointer already resting there could start the test highlighted.
        QTest::mouseMove(&window, QPoint(5, 50));
        QVERIFY(!image.highlighted());
        QCOMPARE(image.pixmap().toImage(), pictures::closeList()[0].toImage());
        // Coordinates are the picture's own: (12, 12) is (72, 22) in the window.
        QTest::mouseMove(&image, QPoint(12, 12));
        QVERIFY(image.highlighted());
        QCOMPARE(image.pixmap().toImage(), pictures::closeList()[1].toImage());
        QTest::mouseMove(&window, QPoint(5, 50));
        QVERIFY(!image.highlighted());
    }

    void hoverImageReportsPressOfAnyButton_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("clicks");
        QTest::newRow("left") << Qt::LeftButton << 1;
        QTest::newRow("right") << Qt::RightButton << 0;
    }

    void hoverImageReportsPressOfAnyButton() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, clicks);
        THoverImage image;
        image.resize(24, 24);
        QSignalSpy pressed(&image, &THoverImage::pressed);
        QSignalSpy clicked(&image, &THoverImage::clicked);
        // Sends a press and a release, so both signals have had their chance before the counts are
        // read.
        QTest::mouseClick(&image, button);
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(pressed.first().first().value<Qt::MouseButton>(), button);
        QCOMPARE(clicked.count(), clicks);
    }

    // Space on a focused clickable label or picture is its left click; other keys are not, and a
    // label that is not clickable for the moment takes no focus.
    void clickLabelKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<bool>("clickable");
        QTest::addColumn<int>("clicks");
        QTest::newRow("Space") << int(Qt::Key_Space) << false << true << 1;
        QTest::newRow("Space held: the repeats") << int(Qt::Key_Space) << true << true << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return) << false << true << 0;
        QTest::newRow("Space, not clickable") << int(Qt::Key_Space) << false << false << 0;
    }

    void clickLabelKeyboard() {
        QFETCH(int, key);
        QFETCH(bool, autoRepeat);
        QFETCH(bool, clickable);
        QFETCH(int, clicks);
        THoverImage image;
        image.resize(24, 24);
        image.setClickable(clickable);
        QCOMPARE(image.focusPolicy(), clickable ? Qt::TabFocus : Qt::NoFocus);
        QSignalSpy pressed(&image, &THoverImage::pressed);
        QSignalSpy clicked(&image, &THoverImage::clicked);
        // Sent straight to the widget, so no focus is needed: the not-clickable row therefore
        // tests the key handling itself, not just the missing focus.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(&image, &event);
        QCOMPARE(clicked.count(), clicks);
        QCOMPARE(pressed.count(), clicks);
        if (clicks)
            QCOMPARE(pressed.first().first().value<Qt::MouseButton>(), Qt::LeftButton);
    }

    void titleDragMovesWithLeftButtonOnly_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("moved");
        // The pointer goes from (20, 10) to (60, 35), so the window should follow by (40, 25).
        QTest::newRow("left") << Qt::LeftButton << QPoint(40, 25);
        QTest::newRow("right") << Qt::RightButton << QPoint(0, 0);
        QTest::newRow("middle") << Qt::MiddleButton << QPoint(0, 0);
    }

    void titleDragMovesWithLeftButtonOnly() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, moved);
        QWidget window(nullptr, Qt::FramelessWindowHint);
        window.setGeometry(100, 100, 300, 200);
        QWidget title(&window);
        title.setGeometry(5, 5, 290, 38);
        auto *drag = new TWindowDrag(&window);
        drag->watch(&title);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Read after the window is exposed, as a window system may place it elsewhere than
        // setGeometry asked.
        const QPoint start = window.pos();

        QTest::mousePress(&title, button, {}, QPoint(20, 10));
        QTest::mouseMove(&title, QPoint(60, 35));
        // Retried until it matches or times out, because the window system may carry out a move
        // later. An expected move of (0, 0) can match at once.
        QTRY_COMPARE(window.pos(), start + moved);
        QTest::mouseRelease(&title, button, {}, QPoint(60, 35));
        QVERIFY(!drag->dragging());
    }

    void errorMarkComesAndGoes() {
        QLineEdit field;
        const QColor base = field.palette().color(QPalette::Base);
        markRefused(&field);
        QVERIFY(isMarkedRefused(&field));
        QCOMPARE(field.palette().color(QPalette::Base), look::errorBackground());
        markRefused(&field); // a second refusal must not make the error colour the field's own
        // A single clear undoes both marks; they do not nest.
        clearRefusedMark(&field);
        QVERIFY(!isMarkedRefused(&field));
        QCOMPARE(field.palette().color(QPalette::Base), base);
    }
};

QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
