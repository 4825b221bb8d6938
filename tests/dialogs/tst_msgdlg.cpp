/*
 * Drives the message dialog as a user would and checks what it shows and which answer it returns.
 * ShowMsgDlg returns only once the dialog has ended, so a test first hands whenShown a lambda that
 * inspects the open dialog and then closes it. Values seen inside are kept in locals and mostly
 * compared after the return. The answer is 0 while the dialog is open, 1 for cancelling or closing
 * and 2 for applying, and DlgResult() repeats it. The hover test needs no answer and shows the
 * dialog without blocking.
 */
#include "ModalAction.h"

#include "dialogs/UMyMsgDlg.h"
#include "ui/HoverImage.h"
#include "ui/MyBCP.h"
#include "ui/Pictures.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

using namespace orsa;

namespace {

// These helpers look children up by object name, so renaming a child in the dialog makes them
// return null.
TMyBCP *button(TFMyMsgDlg &dialog, const char *name) {
    return dialog.findChild<TMyBCP *>(name);
}
QLabel *label(TFMyMsgDlg &dialog, const char *name) {
    return dialog.findChild<QLabel *>(name);
}
THoverImage *closePicture(TFMyMsgDlg &dialog) {
    return dialog.findChild<THoverImage *>("ImgFClose");
}

} // namespace

// The tests share no state: each builds its own dialog.
class TestMsgDlg : public QObject {
    Q_OBJECT

private slots:
    // Before the first showing the request holds placeholder texts, and its flags of 6 ask for
    // both buttons.
    void startsWithPlaceholderRequest() {
        TFMyMsgDlg dialog;
        const MsgDlgRequest &request = dialog.request();
        QCOMPARE(request.icon, 0);
        QCOMPARE(request.title, QStringLiteral("Не инициализировано"));
        QCOMPARE(request.text, QStringLiteral("Текст сообщения не задан"));
        QCOMPARE(request.flags, 6);
        QCOMPARE(request.cancelCaption, QStringLiteral("Отмена"));
        QCOMPARE(request.applyCaption, QStringLiteral("OK"));
        QCOMPARE(dialog.DlgResult(), 0);
    }

    // The flags are bits: 2 shows the cancel button, 4 the apply button, so 6 shows both and 0
    // neither. The icon is an index into pictures::messageIcons().
    void showsRequest_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("cancelShown");
        QTest::addColumn<bool>("applyShown");
        QTest::newRow("no button") << 0 << 0 << false << false;
        QTest::newRow("cancel only") << 2 << 1 << true << false;
        QTest::newRow("apply only") << 4 << 4 << false << true;
        QTest::newRow("both") << 6 << 2 << true << true;
    }

    void showsRequest() {
        QFETCH(int, flags);
        QFETCH(int, icon);
        QFETCH(bool, cancelShown);
        QFETCH(bool, applyShown);
        TFMyMsgDlg dialog;
        bool leftOpen = false;
        whenShown(
            &dialog,
            [&] {
                // A failed check in this lambda leaves the lambda, not the test, and skips the
                // closing click at its end.
                QCOMPARE(dialog.DlgResult(), 0);
                QCOMPARE(label(dialog, "LbTitle")->text(), QStringLiteral("Сброс калибровки"));
                QCOMPARE(label(dialog, "LbText")->text(), QStringLiteral("Сбросить калибровку?"));
                QCOMPARE(label(dialog, "Image1")->pixmap().toImage(),
                         pictures::messageIcons()[icon].toImage());
                QCOMPARE(button(dialog, "BtnCancel")->isVisible(), cancelShown);
                QCOMPARE(button(dialog, "BtnApply")->isVisible(), applyShown);
                if (cancelShown)
                    QCOMPARE(button(dialog, "BtnCancel")->mlbl()->text(), QStringLiteral("Отменить"));
                if (applyShown)
                    QCOMPARE(button(dialog, "BtnApply")->mlbl()->text(), QStringLiteral("Сбросить"));
                // The close picture ends the dialog in every row, as it is there even with flags
                // 0, when no button is.
                QTest::mouseClick(closePicture(dialog), Qt::LeftButton);
            },
            &leftOpen);
        const int result = dialog.ShowMsgDlg(icon, QStringLiteral("Сброс калибровки"),
                                             QStringLiteral("Сбросить калибровку?"), flags,
                                             QStringLiteral("Отменить"), QStringLiteral("Сбросить"));
        QVERIFY(!leftOpen);
        // Closing counts as cancelling even in the rows without a cancel button.
        QCOMPARE(result, 1);
        QCOMPARE(dialog.DlgResult(), 1);
        QCOMPARE(dialog.request().flags, flags);
    }

    void resultOfEachWayOut_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("result");
        QTest::newRow("apply button") << "BtnApply" << 2;
        QTest::newRow("cancel button") << "BtnCancel" << 1;
        // Here the click lands on the caption label inside the button, which must act like the
        // button itself.
        QTest::newRow("apply caption") << "BtnApply.mlbl" << 2;
        QTest::newRow("close picture") << "ImgFClose" << 1;
        QTest::newRow("close picture, right button") << "ImgFClose.right" << 1;
        // Matches no name in the chain of the test and so reaches its last branch, dialog.close().
        QTest::newRow("window system") << "close" << 1;
    }

    void resultOfEachWayOut() {
        QFETCH(QString, way);
        QFETCH(int, result);
        TFMyMsgDlg dialog;
        bool leftOpen = false;
        whenShown(
            &dialog,
            [&] {
                if (way == "BtnApply")
                    QTest::mouseClick(button(dialog, "BtnApply"), Qt::LeftButton);
                else if (way == "BtnCancel")
                    QTest::mouseClick(button(dialog, "BtnCancel"), Qt::LeftButton);
                else if (way == "BtnApply.mlbl")
                    QTest::mouseClick(button(dialog, "BtnApply")->mlbl(), Qt::LeftButton);
                else if (way == "ImgFClose")
                    QTest::mouseClick(closePicture(dialog), Qt::LeftButton);
                else if (way == "ImgFClose.right")
                    QTest::mouseClick(closePicture(dialog), Qt::RightButton); // the press closes
                else
                    dialog.close();
            },
            &leftOpen);
        // The flags of 6 keep both buttons on show, so one call serves all rows.
        QCOMPARE(dialog.ShowMsgDlg(1, "t", "q", 6, "Отменить", "Да"), result);
        QVERIFY(!leftOpen);
        QCOMPARE(dialog.DlgResult(), result);
    }

    void keysDoNotEndTheDialog_data() {
        QTest::addColumn<int>("flags");
        QTest::newRow("no button") << 0;
        QTest::newRow("both buttons") << 6;
    }

    void keysDoNotEndTheDialog() {
        QFETCH(int, flags);
        TFMyMsgDlg dialog;
        bool leftOpen = false;
        bool openAfterKeys = false;
        whenShown(
            &dialog,
            [&] {
                // The keys go to the dialog itself, not to the focused child. Space on a focused
                // button is a click, which keyboardAnswers covers.
                for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
                    QTest::keyClick(&dialog, key);
                // Noted before the click below closes the dialog, and checked after ShowMsgDlg
                // returns.
                openAfterKeys = dialog.isVisible() && dialog.DlgResult() == 0;
                QTest::mouseClick(closePicture(dialog), Qt::LeftButton);
            },
            &leftOpen);
        // The 1 comes from the close picture. A key that cancelled would give 1 too, so the result
        // alone proves little and openAfterKeys settles it.
        QCOMPARE(dialog.ShowMsgDlg(0, "t", "m", flags, "Отменить", "OK"), 1);
        QVERIFY(openAfterKeys);
        QVERIFY(!leftOpen);
    }

    // The dialog opens with the focus on its first button; Tab goes on to the apply button and the
    // close picture, and Space on the focused one is its click.
    void keyboardAnswers_data() {
        // The number of Tab presses is counted from the focus at opening. With flags 6, none stays
        // on cancel, one reaches apply and two the close picture. With flags 4 the hidden cancel
        // button is passed over and apply has the focus from the start.
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("result");
        QTest::newRow("both: cancel first") << 6 << 0 << "BtnCancel" << 1;
        QTest::newRow("both: Tab to apply") << 6 << 1 << "BtnApply" << 2;
        QTest::newRow("both: Tab twice to the close picture") << 6 << 2 << "ImgFClose" << 1;
        QTest::newRow("apply only") << 4 << 0 << "BtnApply" << 2;
        QTest::newRow("no button: the close picture") << 0 << 0 << "ImgFClose" << 1;
    }

    void keyboardAnswers() {
        QFETCH(int, flags);
        QFETCH(int, tabs);
        QFETCH(QString, focused);
        QFETCH(int, result);
        TFMyMsgDlg dialog;
        bool leftOpen = false;
        QString seen;
        whenShown(
            &dialog,
            [&] {
                // QApplication::focusWidget() is null until a window of the application is active,
                // so the keys have to wait for that.
                QVERIFY(QTest::qWaitForWindowActive(&dialog));
                // The focus widget is asked for anew on each turn, because the previous Tab has
                // moved it.
                for (int i = 0; i < tabs; ++i)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                // The name is taken before Space, which ends the dialog.
                seen = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            },
            &leftOpen);
        QCOMPARE(dialog.ShowMsgDlg(1, "t", "q", flags, "Отменить", "Да"), result);
        // Cancel and the close picture both give 1, so the result cannot tell them apart; the name
        // of the focused widget does.
        QCOMPARE(seen, focused);
        QVERIFY(!leftOpen);
    }

    // Enter and Esc never answer, not even on a focused button: a confirmation takes a deliberate
    // Space or a click.
    void enterAndEscDoNotAnswer_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    // Unlike keysDoNotEndTheDialog, this sends the key to the focused apply button, where a usual
    // push button could take Enter as a click.
    void enterAndEscDoNotAnswer() {
        QFETCH(int, key);
        TFMyMsgDlg dialog;
        bool leftOpen = false;
        bool openAfterKey = false;
        whenShown(
            &dialog,
            [&] {
                QVERIFY(QTest::qWaitForWindowActive(&dialog));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // to the apply button
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
                // Both parts matter: the dialog must still be on screen and must have no answer
                // recorded yet.
                openAfterKey = dialog.isVisible() && dialog.DlgResult() == 0;
                QTest::mouseClick(closePicture(dialog), Qt::LeftButton);
            },
            &leftOpen);
        // An Enter that applied would give 2. An Esc that cancelled would give the same 1 as the
        // closing click, which is why openAfterKey is checked as well.
        QCOMPARE(dialog.ShowMsgDlg(1, "t", "q", 6, "Отменить", "Да"), 1);
        QVERIFY(openAfterKey);
        QVERIFY(!leftOpen);
    }

    // A screen reader announces the question by its title, and finds the buttons by their captions.
    void accessibleByTitleAndCaptions() {
        TFMyMsgDlg dialog;
        bool leftOpen = false;
        QString name;
        QString cancelName;
        QString applyName;
        whenShown(
            &dialog,
            [&] {
                // Asked while the dialog is open, when the title and captions passed to ShowMsgDlg
                // are in place. The names are copied out and compared after it closes.
                QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&dialog);
                name = face->text(QAccessible::Name);
                QCOMPARE(face->role(), QAccessible::Dialog);
                cancelName = QAccessible::queryAccessibleInterface(button(dialog, "BtnCancel"))
                                 ->text(QAccessible::Name);
                applyName = QAccessible::queryAccessibleInterface(button(dialog, "BtnApply"))
                                ->text(QAccessible::Name);
                QTest::mouseClick(closePicture(dialog), Qt::LeftButton);
            },
            &leftOpen);
        dialog.ShowMsgDlg(2, "Сброс настроек", "Продолжить?", 6, "Отменить", "Сбросить");
        QCOMPARE(name, QStringLiteral("Сброс настроек"));
        QCOMPARE(cancelName, QStringLiteral("Отменить"));
        QCOMPARE(applyName, QStringLiteral("Сбросить"));
    }

    // Shows one dialog twice. The first answer, 2, must not be visible during the second showing,
    // or code reading DlgResult() then would take an old answer for a new one.
    void resultIsResetOnEachShowing() {
        TFMyMsgDlg dialog;
        bool leftOpen = false;
        whenShown(
            &dialog, [&] { QTest::mouseClick(button(dialog, "BtnApply"), Qt::LeftButton); }, &leftOpen);
        QCOMPARE(dialog.ShowMsgDlg(1, "t", "q", 6, "Отменить", "Да"), 2);
        // Starts at -1, a value the dialog does not give here, so a lambda that did not run cannot
        // pass for the expected 0.
        int whileShown = -1;
        // The second showing needs its own action, set up before ShowMsgDlg blocks again.
        whenShown(
            &dialog,
            [&] {
                whileShown = dialog.DlgResult();
                QTest::mouseClick(button(dialog, "BtnCancel"), Qt::LeftButton);
            },
            &leftOpen);
        QCOMPARE(dialog.ShowMsgDlg(1, "t", "q", 6, "Отменить", "Да"), 1);
        QCOMPARE(whileShown, 0);
    }

    // A list of changes, one a line, longer than the dialog's place for its text: the whole text is
    // there to scroll through; a short text shows no scroll bar.
    void longTextScrolls_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("one line") << 1 << false;
        QTest::newRow("eight lines") << 8 << true;
    }
    void longTextScrolls() {
        QFETCH(int, lines);
        QFETCH(bool, scrolls);
        QStringList text;
        // Builds numbered lines, the first reading "Фильтрация, с: 1 → 2", so a lost or swapped
        // line would show in the comparison of the whole text.
        for (int i = 1; i <= lines; ++i)
            text << QStringLiteral("Фильтрация, с: %1 → %2").arg(i).arg(i + 1);
        TFMyMsgDlg dialog;
        bool leftOpen = false;
        // Starts as the opposite of what is expected, so the test fails if the lambda does not get
        // as far as reading the scroll bar.
        bool scrollBarShown = !scrolls;
        QString shownText;
        whenShown(
            &dialog,
            [&] {
                // Lets pending layout work finish first, since the scroll bar's visibility depends
                // on the final sizes.
                QCoreApplication::processEvents();
                shownText = label(dialog, "LbText")->text();
                const auto *area = dialog.findChild<QScrollArea *>("ScrollText");
                QVERIFY(area);
                scrollBarShown = area->verticalScrollBar()->isVisible();
                QTest::mouseClick(button(dialog, "BtnApply"), Qt::LeftButton);
            },
            &leftOpen);
        QCOMPARE(dialog.ShowMsgDlg(1, "t", text.join(u'\n'), 6, "Отменить", "Да"), 2);
        // The label holds the full text in both rows: a long text is scrolled, not cut.
        QCOMPARE(shownText, text.join(u'\n'));
        QCOMPARE(scrollBarShown, scrolls);
    }

    void closePictureLightsUnderPointer() {
        TFMyMsgDlg dialog;
        // A plain show() returns at once, so the test can move the pointer itself without
        // whenShown.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        THoverImage *close = closePicture(dialog);
        // Puts the pointer away from the picture first, so the unlit state does not depend on
        // where it was before.
        QTest::mouseMove(&dialog, QPoint(100, 100));
        QCOMPARE(close->pixmap().toImage(), pictures::closeList()[0].toImage());
        QTest::mouseMove(close);
        // Picture 0 of the list is the unlit one and 1 the lit one; moving away again must bring 0
        // back.
        QCOMPARE(close->pixmap().toImage(), pictures::closeList()[1].toImage());
        QTest::mouseMove(&dialog, QPoint(100, 100));
        QCOMPARE(close->pixmap().toImage(), pictures::closeList()[0].toImage());
        QCOMPARE(close->toolTip(), QStringLiteral("Закрыть окно"));
    }
};

// The tests need widgets, focus and windows, hence the main function that creates a QApplication.
QTEST_MAIN(TestMsgDlg)
#include "tst_msgdlg.moc"
