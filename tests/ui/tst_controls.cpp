/*
 * Sends mouse, key and focus events to a check box and a button on a shown window and checks the
 * signals, state, pictures and colours that follow. A click on the box runs the click handlers
 * first, then toggles, then reports the change; keys toggle it without a click. On both controls
 * the pointer or the focus brings the highlighted look, and losing it brings back the normal one.
 * Since either would disturb the colours expected, each test starts from a new window with the
 * focus on a third widget and the pointer over empty space.
 */
#include "ui/Look.h"
#include "ui/MyBCP.h"
#include "ui/MyChBox.h"
#include "ui/Pictures.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace orsa;

namespace {

// The two greys differ, so a colour check can tell the normal look from the highlighted one. The
// box needs them set because its own default normal colour is invalid.
const QColor kNormal(245, 245, 245);
const QColor kFocus(200, 200, 200);

// A shown window holding one button and one check box well apart, each with room around it.
struct Form {
    // Must stay the first member: the others take it as parent while they are initialised. It also
    // owns them, so the raw pointers are not deleted by hand.
    QWidget window;
    TMyBCP *button = new TMyBCP(&window);
    TMyChBox *box = new TMyChBox(&window);
    QWidget *other = new QWidget(&window); // takes the focus away from the box

    Form() {
        window.resize(400, 200);
        // Covers x 20 to 193 and y 20 to 59 of the window. Tests use points such as (170, 35)
        // inside it and (300, 10) outside it, so a new size must keep those true.
        button->setGeometry(20, 20, 174, 40);
        // Spans x 8 to 31 inside the button, which leaves it clear of a caption starting at x 40.
        button->setPictureGeometry(QRect(8, 8, 24, 24));
        button->setPicture(pictures::menuPicture(pictures::MenuGeneral));
        button->setCaption(QStringLiteral("Общие"));
        box->setGeometry(20, 120, 160, 24);
        box->setClnormal(kNormal);
        box->setClfocus(kFocus);
        box->setImages(pictures::checkBoxList());
        box->setCaption(QStringLiteral("Скрыть"));
        other->setGeometry(300, 150, 20, 20);
        other->setFocusPolicy(Qt::StrongFocus);
        window.show();
    }
};

void pointerAway(Form &form) {
    // The point is in window coordinates, to the right of the button and above the box and the
    // focus widget, so it hits no control. Moving there makes the control under the pointer see it
    // leave.
    QTest::mouseMove(&form.window, QPoint(380, 10));
}

} // namespace

class TestControls : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_form = std::make_unique<Form>();
        // The steps below need a window that is on screen. If this fails, Qt Test does not run the
        // test function.
        QVERIFY(QTest::qWaitForWindowExposed(&m_form->window));
        m_form->other->setFocus(); // not the box, which the window gave the focus on showing
        // The pointer may still be where the previous test left it, and a control under it would
        // start highlighted.
        pointerAway(*m_form);
    }
    // Runs after every data row, so a row never inherits a checked box, a changed colour or a
    // connection from the one before.
    void cleanup() { m_form.reset(); }

    void clickTogglesAfterClickHandlers_data() {
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("onLabel");
        // A clicked box ends in the highlighted look, so the expected picture is the highlighted
        // one of the new state.
        QTest::addColumn<int>("picture");
        QTest::newRow("unchecked box") << false << false << int(TMyChBox::CheckedHighlighted);
        QTest::newRow("checked box") << true << false << int(TMyChBox::UncheckedHighlighted);
        QTest::newRow("unchecked, on caption") << false << true << int(TMyChBox::CheckedHighlighted);
        QTest::newRow("checked, on caption") << true << true << int(TMyChBox::UncheckedHighlighted);
    }

    void clickTogglesAfterClickHandlers() {
        QFETCH(bool, before);
        QFETCH(bool, onLabel);
        QFETCH(int, picture);
        TMyChBox *box = m_form->box;
        box->setChecked(before);
        QList<bool> seenByClick;
        // The handlers capture locals by reference, but the connection lasts until cleanup
        // destroys the box. Nothing may click the box between the end of this function and that
        // point.
        connect(box, &TMyChBox::clicked, this, [&] { seenByClick.append(box->checked()); });
        QList<bool> seenByChange;
        connect(box, &TMyChBox::changedByUser, this, [&] { seenByChange.append(box->checked()); });

        // The caption is a child widget with its own events; a click sent straight to it has to
        // act as one on the box.
        QTest::mouseClick(onLabel ? static_cast<QWidget *>(box->mlbl()) : box, Qt::LeftButton);

        // For an unchecked box the click handler sees false and the change handler true. Each list
        // holds exactly one value, which also proves that each signal came once.
        QCOMPARE(seenByClick, QList<bool>{before});
        QCOMPARE(seenByChange, QList<bool>{!before});
        QCOMPARE(box->checked(), !before);
        QCOMPARE(box->shownPicture(), picture);
    }

    void clickHandlerMayRearrangeGroup() {
        // An exclusive pair: a click unchecks both, the clicked box's own toggle checks it again.
        TMyChBox second(&m_form->window);
        // Starts at x 200, right of the first box, which ends at x 179.
        second.setGeometry(200, 120, 160, 24);
        // A child created after its window was shown stays hidden until it is shown itself.
        second.show();
        TMyChBox *first = m_form->box;
        first->setChecked(true);
        auto uncheckBoth = [&] {
            first->setChecked(false);
            second.setChecked(false);
        };
        connect(first, &TMyChBox::clicked, this, uncheckBoth);
        connect(&second, &TMyChBox::clicked, this, uncheckBoth);

        // The handler sets both boxes to false, then the toggle turns the second from false to
        // true.
        QTest::mouseClick(&second, Qt::LeftButton);
        QVERIFY(!first->checked());
        QVERIFY(second.checked());
        // The second box is checked now; the handler unchecks it and the toggle checks it again,
        // so clicking the chosen member keeps it chosen. A toggle based on the state before the
        // handlers would leave the pair with none checked.
        QTest::mouseClick(&second, Qt::LeftButton);
        QVERIFY(second.checked());
    }

    void keysToggleWithoutClick_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("toggles");
        // Return and Enter toggle the box, while on the button they do not click.
        QTest::newRow("space") << int(Qt::Key_Space) << true;
        QTest::newRow("return") << int(Qt::Key_Return) << true;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("letter") << int(Qt::Key_A) << false;
        QTest::newRow("escape") << int(Qt::Key_Escape) << false;
    }

    void keysToggleWithoutClick() {
        QFETCH(int, key);
        QFETCH(bool, toggles);
        TMyChBox *box = m_form->box;
        // Focus alone highlights the box, which is why the picture expected at the end is a
        // highlighted one even for keys that do not toggle.
        box->setFocus();
        QVERIFY(box->hasFocus());
        QSignalSpy clicks(box, &TMyChBox::clicked);
        QSignalSpy changes(box, &TMyChBox::changedByUser);
        QList<bool> seenByKeyDown;
        connect(box, &TMyChBox::keyDown, this, [&](int pressed) {
            // A failure here leaves only the lambda, before the append, so the list check below
            // fails as well.
            QCOMPARE(pressed, key);
            seenByKeyDown.append(box->checked());
        });

        QTest::keyClick(box, Qt::Key(key));

        // The key signal comes for every key, also one that does nothing, and before the toggle,
        // so the handler still sees false.
        QCOMPARE(seenByKeyDown, QList<bool>{false});
        // Handlers attached to the click signal do not run for keys; code that must follow both
        // ways of toggling needs the change signal.
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(changes.count(), toggles ? 1 : 0);
        QCOMPARE(box->checked(), toggles);
        QCOMPARE(box->shownPicture(),
                 int(toggles ? TMyChBox::CheckedHighlighted : TMyChBox::UncheckedHighlighted));
    }

    void settingStateFromCodeNotifiesNobody_data() {
        QTest::addColumn<bool>("value");
        QTest::addColumn<int>("picture");
        QTest::newRow("check") << true << int(TMyChBox::Checked);
        QTest::newRow("uncheck") << false << int(TMyChBox::Unchecked);
    }

    void settingStateFromCodeNotifiesNobody() {
        QFETCH(bool, value);
        QFETCH(int, picture);
        TMyChBox *box = m_form->box;
        // Puts the box in the opposite state first, so that the call under test is a real change.
        // The spies are created afterwards and watch that call alone.
        box->setChecked(!value);
        QSignalSpy clicks(box, &TMyChBox::clicked);
        QSignalSpy changes(box, &TMyChBox::changedByUser);
        box->setChecked(value);
        QCOMPARE(box->checked(), value);
        // Neither pointer nor focus is on the box, so the plain picture is due.
        QCOMPARE(box->shownPicture(), picture);
        QCOMPARE(clicks.count() + changes.count(), 0);
    }

    void settingCurrentStateKeepsHighlight() {
        TMyChBox *box = m_form->box;
        // Without a position the pointer goes to the middle of the widget.
        QTest::mouseMove(box);
        QCOMPARE(box->shownPicture(), int(TMyChBox::UncheckedHighlighted));
        // The box is already unchecked. The call must not redraw it as plain, which would drop the
        // picture from 1 to 0 with the pointer still over it.
        box->setChecked(false);
        QCOMPARE(box->shownPicture(), int(TMyChBox::UncheckedHighlighted));
    }

    void hoverAndFocusLook_data() {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("byFocus");
        // The picture index is twice the checked state plus one when highlighted: a checked box
        // under the pointer gives 2 + 1 = 3, and 2 once the pointer has gone.
        QTest::addColumn<int>("highlighted");
        QTest::addColumn<int>("normal");
        QTest::newRow("pointer, unchecked") << false << false << 1 << 0;
        QTest::newRow("pointer, checked") << true << false << 3 << 2;
        QTest::newRow("focus, unchecked") << false << true << 1 << 0;
        QTest::newRow("focus, checked") << true << true << 3 << 2;
    }

    void hoverAndFocusLook() {
        QFETCH(bool, checked);
        QFETCH(bool, byFocus);
        QFETCH(int, highlighted);
        QFETCH(int, normal);
        TMyChBox *box = m_form->box;
        box->setChecked(checked);
        if (byFocus)
            box->setFocus();
        else
            QTest::mouseMove(box);
        // Pointer and focus give the same look, so one set of checks serves both; the way in
        // chosen above is also the way out used below.
        QCOMPARE(box->color(), kFocus);
        QCOMPARE(box->borderColor(), kFocus);
        QCOMPARE(box->shownPicture(), highlighted);
        if (byFocus)
            m_form->other->setFocus();
        else
            pointerAway(*m_form);
        QCOMPARE(box->color(), kNormal);
        QCOMPARE(box->shownPicture(), normal);
    }

    void worksWithoutImages() {
        TMyChBox *box = m_form->box;
        // With an empty list there is no index to show, hence -1 and a null pixmap, yet the box
        // must still toggle and report the change.
        box->setImages({});
        QCOMPARE(box->shownPicture(), -1);
        QSignalSpy changes(box, &TMyChBox::changedByUser);
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(box->checked());
        QCOMPARE(changes.count(), 1);
        QVERIFY(box->mimg()->pixmap().isNull());
    }

    void imagesFollowState_data() {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<int>("picture");
        QTest::newRow("unchecked") << false << int(TMyChBox::Unchecked);
        QTest::newRow("checked") << true << int(TMyChBox::Checked);
    }

    void imagesFollowState() {
        QFETCH(bool, checked);
        QFETCH(int, picture);
        TMyChBox box;
        // The state is set before the images, so the new set has to pick its picture from the
        // current state: index 2 for a checked box, not the first one.
        box.setChecked(checked);
        box.setImageSet(TMyChBox::RadioImages);
        QCOMPARE(box.shownPicture(), picture);
        QCOMPARE(box.images().size(), 4);
        // Compared as images, which compares the pixels.
        QCOMPARE(box.mimg()->pixmap().toImage(), pictures::radioList().at(picture).toImage());
    }

    void boxDefaults() {
        TMyChBox box;
        QCOMPARE(box.size(), QSize(80, 24));
        QVERIFY(!box.checked());
        QCOMPARE(box.caption(), QStringLiteral("MyChBox1"));
        QCOMPARE(box.mlbl()->pos(), QPoint(30, 2));
        QCOMPARE(box.mimg()->geometry(), QRect(2, 2, 16, 16));
        // Invalid means that no normal colour has been given; the button, by contrast, starts with
        // a real one.
        QVERIFY(!box.clnormal().isValid());
        QCOMPARE(box.clfocus(), look::scrollBar());
        // Tests the tab bit only, so a policy that also takes the focus on a click passes too. The
        // button is held to the tab policy exactly.
        QVERIFY(box.focusPolicy() & Qt::TabFocus);
    }

    void mouseButtonsOtherThanLeftDoNotClick_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }

    void mouseButtonsOtherThanLeftDoNotClick() {
        QFETCH(Qt::MouseButton, button);
        QSignalSpy boxChanges(m_form->box, &TMyChBox::changedByUser);
        QSignalSpy buttonClicks(m_form->button, &TMyBCP::clicked);
        QSignalSpy buttonDowns(m_form->button, &TMyBCP::mouseDown);
        QTest::mouseClick(m_form->box, button);
        QTest::mouseClick(m_form->button, button);
        QCOMPARE(boxChanges.count(), 0);
        QCOMPARE(buttonClicks.count(), 0);
        // The press signal reports any mouse button and passes it as its first argument; the click
        // signal is for the left one alone.
        QCOMPARE(buttonDowns.count(), 1);
        QCOMPARE(buttonDowns.first().first().value<Qt::MouseButton>(), button);
    }

    void releaseOutsideCancelsClick() {
        QSignalSpy clicks(m_form->button, &TMyBCP::clicked);
        QTest::mousePress(m_form->button, Qt::LeftButton, {}, QPoint(10, 10));
        // Positions are relative to the button, which is 174 wide, so x 300 lies outside it
        // although the press began inside.
        QTest::mouseRelease(m_form->button, Qt::LeftButton, {}, QPoint(300, 10));
        QCOMPARE(clicks.count(), 0);
    }

    void buttonClickedOnceFromAnyPart_data() {
        QTest::addColumn<QString>("part");
        QTest::newRow("surface") << "surface";
        QTest::newRow("caption") << "mlbl";
        QTest::newRow("picture") << "mimg";
    }

    void buttonClickedOnceFromAnyPart() {
        QFETCH(QString, part);
        TMyBCP *button = m_form->button;
        // The event goes straight to the chosen part. The count has to be one, not two, so a press
        // on the caption or picture must not be handled both there and on the button.
        QWidget *target = button;
        if (part == "mlbl")
            target = button->mlbl();
        else if (part == "mimg")
            target = button->mimg();
        QSignalSpy clicks(button, &TMyBCP::clicked);
        QTest::mouseClick(target, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
    }

    void buttonClickedThroughWindowOnCaption() {
        // The real path: the window finds the control under the pointer, not its caption.
        TMyBCP *button = m_form->button;
        QSignalSpy clicks(button, &TMyBCP::clicked);
        // The caption's geometry is relative to the button, so the button's position is added to
        // get window coordinates: (60, 20) in the button becomes (80, 40).
        const QPoint onCaption = button->mlbl()->geometry().center() + button->pos();
        // Sent to the native window rather than to a widget, so Qt itself works out which widget
        // is under the point.
        QTest::mouseClick(m_form->window.windowHandle(), Qt::LeftButton, {}, onCaption);
        QCOMPARE(clicks.count(), 1);
    }

    void buttonKeepsHoverOverItsCaption() {
        TMyBCP *button = m_form->button;
        QSignalSpy entered(button, &TMyBCP::mouseEntered);
        QSignalSpy left(button, &TMyBCP::mouseLeft);
        // Near the lower right corner of the 174 by 40 surface, away from the picture on the left.
        QTest::mouseMove(button, QPoint(170, 35));
        QCOMPARE(button->color(), look::buttonHover());
        QTest::mouseMove(button, button->mlbl()->geometry().center());
        QCOMPARE(button->color(), look::buttonHover());
        QCOMPARE(button->borderColor(), look::buttonHover());
        QTest::mouseMove(button, button->mimg()->geometry().center());
        QCOMPARE(button->color(), look::buttonHover());
        QTest::mouseMove(button, QPoint(170, 35));
        QCOMPARE(button->color(), look::buttonHover());
        // The four moves over surface, caption, picture and surface count as one visit. A leave
        // reported on the way to a child would make the colour flicker and run the handlers again.
        QCOMPARE(entered.count(), 1);
        QCOMPARE(left.count(), 0);
        pointerAway(*m_form);
        QCOMPARE(button->color(), look::buttonNormal());
        QCOMPARE(left.count(), 1);
    }

    // Space on the focused button clicks it once, however long it is held; Enter never does, so
    // that a stray key confirms nothing.
    void buttonKeyboardActivation_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<int>("clicks");
        QTest::newRow("Space") << int(Qt::Key_Space) << false << 1;
        QTest::newRow("Space held: the repeats") << int(Qt::Key_Space) << true << 0;
        QTest::newRow("Return") << int(Qt::Key_Return) << false << 0;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << false << 0;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false << 0;
    }

    void buttonKeyboardActivation() {
        QFETCH(int, key);
        QFETCH(bool, autoRepeat);
        QFETCH(int, clicks);
        TMyBCP *button = m_form->button;
        QSignalSpy clicked(button, &TMyBCP::clicked);
        QSignalSpy keys(button, &TMyBCP::keyDown);
        button->setFocus();
        QVERIFY(button->hasFocus());
        // Built by hand to set the auto-repeat flag. Only a press is sent, so the click expected
        // for Space has to come on the press, without waiting for the release.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(button, &press);
        QCOMPARE(clicked.count(), clicks);
        // The key signal comes for each press, also for repeats and for keys that do not click.
        QCOMPARE(keys.count(), 1);
    }

    // Tab reaches the button; a mouse click leaves the focus where it was.
    void buttonTakesTabFocusOnly() {
        TMyBCP *button = m_form->button;
        QCOMPARE(button->focusPolicy(), Qt::TabFocus);
        QTest::mouseClick(button, Qt::LeftButton);
        // The focus was put on this widget before the test, so finding it there shows that the
        // click did not take it.
        QVERIFY(m_form->other->hasFocus());
    }

    void buttonFocusLook() {
        TMyBCP *button = m_form->button;
        // The pointer is away from the button, so the colour change comes from the focus alone.
        button->setFocus();
        QCOMPARE(button->color(), look::buttonHover());
        m_form->other->setFocus();
        QCOMPARE(button->color(), look::buttonNormal());
    }

    // The focus shows as a frame in the caption colour along the edge, also where the focus colour
    // equals the normal one (the selected menu button); it goes with the focus.
    void focusFrame_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("selectedLook");
        QTest::newRow("button") << QStringLiteral("button") << false;
        QTest::newRow("selected menu button") << QStringLiteral("button") << true;
        QTest::newRow("check box") << QStringLiteral("box") << false;
    }

    void focusFrame() {
        QFETCH(QString, control);
        QFETCH(bool, selectedLook);
        TCaptionPanel *panel = control == QLatin1String("button")
                                   ? static_cast<TCaptionPanel *>(m_form->button)
                                   : static_cast<TCaptionPanel *>(m_form->box);
        // With both colours equal the background cannot show the focus, so in this row only the
        // frame can.
        if (selectedLook) {
            const QColor selected(170, 16, 16);
            panel->setClnormal(selected);
            panel->setClfocus(selected);
        }
        // Middle of the left, top, right and bottom edge; on the 174 by 40 button (0, 20), (87,
        // 1), (173, 20) and (87, 38). Top and bottom are read one pixel in, so a frame one pixel
        // thick would fail there.
        const QList<QPoint> edge = {QPoint(0, panel->height() / 2), QPoint(panel->width() / 2, 1),
                                    QPoint(panel->width() - 1, panel->height() / 2),
                                    QPoint(panel->width() / 2, panel->height() - 2)};
        const QRgb frame = panel->captionColor().rgb();

        panel->setFocus();
        const QImage focused = panel->grab().toImage();
        for (const QPoint &point : edge)
            QCOMPARE(QColor(focused.pixel(point)), QColor(frame));
        // The sixth pixel from the right must already have the background colour, which limits the
        // frame to five pixels.
        const QPoint inside(panel->width() - 6, panel->height() / 2); // clear of caption and picture
        QCOMPARE(QColor(focused.pixel(inside)), panel->color());

        m_form->other->setFocus();
        const QImage unfocused = panel->grab().toImage();
        // The same four points must now match the background, so no part of the frame may stay
        // behind after the focus has gone.
        for (const QPoint &point : edge)
            QCOMPARE(QColor(unfocused.pixel(point)), panel->color());
    }

    void relabelKeepsColoursAndPicture() {
        TMyBCP *button = m_form->button;
        const QImage picture = button->mimg()->pixmap().toImage();
        QTest::mouseMove(button, QPoint(170, 35));
        // Sets the text on the label itself, past setCaption, so the caption has to be read from
        // the label and not from a stored copy. The pointer is on the button meanwhile, and the
        // new text must not reset the hover colour.
        button->mlbl()->setText(QStringLiteral("General"));
        QCOMPARE(button->caption(), QStringLiteral("General"));
        QCOMPARE(button->color(), look::buttonHover());
        QCOMPARE(button->mimg()->pixmap().toImage(), picture);
        pointerAway(*m_form);
        QCOMPARE(button->color(), look::buttonNormal());
    }

    void colourPropertiesOnlyStore() {
        TMyBCP *button = m_form->button;
        const QColor selected(170, 16, 16);
        button->setClnormal(selected);
        button->setClfocus(selected);
        // Setting the colours does not repaint. They show at the next change of hover or focus, so
        // the button keeps its old colour until the pointer enters.
        QCOMPARE(button->color(), look::buttonNormal());
        QTest::mouseMove(button, QPoint(170, 35));
        QCOMPARE(button->color(), selected);
        pointerAway(*m_form);
        QCOMPARE(button->color(), selected);
    }

    void buttonDefaults() {
        // Has no parent and is never shown, so the values are those of the constructor alone.
        TMyBCP button;
        QCOMPARE(button.caption(), QStringLiteral("Mn1"));
        QCOMPARE(button.mlbl()->pos(), QPoint(40, 4));
        QCOMPARE(button.clnormal(), look::buttonNormal());
        QCOMPARE(button.clfocus(), look::buttonHover());
        QCOMPARE(button.color(), look::buttonNormal());
        QCOMPARE(button.mlbl()->palette().color(QPalette::WindowText), QColor(Qt::white));
        QVERIFY(button.mlbl()->font().bold());
        // The size is set in pixels; for a font set in points this would return -1.
        QCOMPARE(button.mlbl()->font().pixelSize(), 15);
    }

private:
    // Empty between tests; init builds a new form for each row and cleanup destroys it while the
    // application object still exists.
    std::unique_ptr<Form> m_form;
};

// Widgets need a QApplication, which this macro creates before the test object.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
