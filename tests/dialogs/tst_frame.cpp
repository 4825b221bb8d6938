/*
 * Checks the behaviour that the message and about dialogs share through TBorderlessDialog:
 * dragging by the title, centring on an owner, the accessible name, the first focus and the fixed
 * size. Each test builds its dialog through makeDialog, and where both kinds are covered a data
 * table supplies the kind as a string. Tests that depend on real window state first wait until the
 * window is exposed or active, because position and focus mean nothing before that.
 */
#include "dialogs/UAbout.h"
#include "dialogs/UMyMsgDlg.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace orsa;

namespace {

// Any kind other than "about" yields the message dialog, so a misspelt kind in a data row does not
// fail here but tests the wrong dialog. The caller owns the result.
std::unique_ptr<TBorderlessDialog> makeDialog(const QString &kind, QWidget *owner) {
    if (kind == "about")
        return std::make_unique<TFAbout>(MakerInfo::defaults(), owner);
    return std::make_unique<TFMyMsgDlg>(owner);
}

} // namespace

class TestFrame : public QObject {
    Q_OBJECT

private slots:
    // A row whose `moved` is (0, 0) expects no drag at all. The other rows expect (40, 25), which
    // is the distance between the press at (10, 5) and the move to (50, 30) in titleDrag, so the
    // three points must be changed together.
    void titleDrag_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("handle");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("moved");
        QTest::newRow("message, title, left") << "message"
                                              << "LbTitle" << Qt::LeftButton << QPoint(40, 25);
        QTest::newRow("message, title bar, left") << "message"
                                                  << "PanTitle" << Qt::LeftButton << QPoint(40, 25);
        QTest::newRow("message, title, right") << "message"
                                               << "LbTitle" << Qt::RightButton << QPoint(0, 0);
        QTest::newRow("about, title, left") << "about"
                                            << "LbAbout" << Qt::LeftButton << QPoint(40, 25);
        QTest::newRow("about, title, right") << "about"
                                             << "LbAbout" << Qt::RightButton << QPoint(0, 0);
        QTest::newRow("about, text, left") << "about"
                                           << "LbAppName" << Qt::LeftButton << QPoint(0, 0);
    }

    void titleDrag() {
        QFETCH(QString, kind);
        QFETCH(QString, handle);
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, moved);
        auto dialog = makeDialog(kind, nullptr);
        dialog->setModal(false);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto *grip = dialog->findChild<QWidget *>(handle);
        QVERIFY(grip);
        // Read only after the window is exposed, since the window system may still place it until
        // then.
        const QPoint start = dialog->pos();

        QTest::mousePress(grip, button, {}, QPoint(10, 5));
        QTest::mouseMove(grip, QPoint(50, 30));
        // Polls because a window move can take effect later than the mouse event that asked for
        // it.
        QTRY_COMPARE(dialog->pos(), start + moved);
        // A release of another button leaves the drag on; only the left one ends it.
        QTest::mouseRelease(grip, Qt::RightButton, {}, QPoint(50, 30));
        // The left button alone is not enough: the row that presses LbAppName uses it too and
        // expects no drag, hence the extra test on `moved`.
        QCOMPARE(dialog->titleDragging(), button == Qt::LeftButton && moved != QPoint(0, 0));
        QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(50, 30));
        QVERIFY(!dialog->titleDragging());
    }

    void centredOnOwnerWhenShown() {
        QWidget owner;
        owner.setGeometry(200, 150, 900, 600);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        // Declared after `owner`, so it is destroyed first while the owner still exists.
        auto dialog = makeDialog("message", &owner);
        dialog->setModal(false);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QCOMPARE(dialog->size(), QSize(400, 170));
        // Integer halves in QRect::center() can put the two centres a pixel apart on each axis, so
        // a total distance of 2 is accepted.
        QVERIFY((dialog->geometry().center() - owner.frameGeometry().center()).manhattanLength() <= 2);

        // Showing the same dialog again after the owner has moved proves that the position is
        // worked out on every show, not just the first. The owner's move must have arrived before
        // that second show.
        dialog->hide();
        owner.move(300, 250);
        QTRY_COMPARE(owner.pos(), QPoint(300, 250));
        dialog->show();
        QVERIFY((dialog->geometry().center() - owner.frameGeometry().center()).manhattanLength() <= 2);
    }

    // Assistive technology names a dialog by the title its title bar shows, in the current language.
    void accessibleNameIsTheShownTitle_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("message") << "message"
                                 << "Заголовок";
        QTest::newRow("about") << "about"
                               << "О программе";
    }

    void accessibleNameIsTheShownTitle() {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        auto dialog = makeDialog(kind, nullptr);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(dialog.get());
        QCOMPARE(face->role(), QAccessible::Dialog);
        QCOMPARE(face->text(QAccessible::Name), title);
        // The interface was fetched before this change, so the new name shows that it is read from
        // the label at each query and not stored.
        dialog->titleLabel()->setText(QStringLiteral("About"));
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("About"));
    }

    // A dialog opens with the focus on its first control, not on the close picture.
    void opensWithFocusOnFirstControl_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("focused");
        QTest::newRow("message") << "message"
                                 << "BtnCancel";
        QTest::newRow("about") << "about"
                               << "ImgLogo";
    }

    void opensWithFocusOnFirstControl() {
        QFETCH(QString, kind);
        QFETCH(QString, focused);
        auto dialog = makeDialog(kind, nullptr);
        dialog->show();
        // Only an active window has a focus widget; being exposed would not be enough here.
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    }

    void designSizes_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        QTest::newRow("message") << "message" << QSize(400, 170);
        QTest::newRow("about") << "about" << QSize(460, 210);
    }

    void designSizes() {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        auto dialog = makeDialog(kind, nullptr);
        QCOMPARE(dialog->size(), size);
        QCOMPARE(dialog->minimumSize(), size);
        QVERIFY(dialog->windowFlags() & Qt::FramelessWindowHint);
    }
};

QTEST_MAIN(TestFrame)
#include "tst_frame.moc"
