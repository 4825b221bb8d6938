// The program's own controls as assistive technology sees them: role, name, state and the action
// that does what a click does.

#include "ui/ClickLabel.h"
#include "ui/HoverImage.h"
#include "ui/MyBCP.h"
#include "ui/MyChBox.h"
#include "ui/Panel.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace orsa;

namespace {

// A control without an interface ends the run through qFatal, so callers may use the result
// unchecked. Qt's accessibility cache owns the interface; callers must not delete it.
QAccessibleInterface *accessible(QWidget *widget) {
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    if (!face)
        qFatal("no accessible interface for %s", widget->metaObject()->className());
    return face;
}

QString nameOf(QWidget *widget) {
    return accessible(widget)->text(QAccessible::Name);
}

// A control without an action interface gives an empty list, so contains() can be asked of any
// control.
QStringList actionsOf(QWidget *widget) {
    QAccessibleActionInterface *actions = accessible(widget)->actionInterface();
    return actions ? actions->actionNames() : QStringList();
}

// Unlike actionsOf, this does not check for a missing action interface, so call it only for
// controls that have one. The action's effect comes later, once the event loop runs.
void doAction(QWidget *widget, const QString &action) {
    accessible(widget)->actionInterface()->doAction(action);
}

// A shown window that holds the controls under test.
struct Form {
    // Declared first because the controls below take its address as their parent. As their parent
    // it also deletes them, so the raw pointers need no cleanup.
    QWidget window;
    TMyBCP *button = new TMyBCP(&window);
    TMyChBox *box = new TMyChBox(&window);
    TClickLabel *label = new TClickLabel(&window);
    THoverImage *picture = new THoverImage(&window);

    // The controls get separate rectangles inside the window, so none covers another when a test
    // clicks it. Showing the window makes them visible too, and a hidden button would offer no
    // press action.
    Form() {
        window.resize(400, 300);
        button->setGeometry(10, 10, 174, 40);
        box->setGeometry(10, 60, 160, 24);
        label->setGeometry(10, 100, 180, 22);
        picture->setGeometry(10, 140, 24, 24);
        window.show();
    }
};

} // namespace

class TestAccessible : public QObject {
    Q_OBJECT

    std::unique_ptr<Form> m_form;

private slots:
    // Runs before each test function and each of its data rows, so captions, states and
    // connections never carry over from one case to the next.
    void init() {
        m_form = std::make_unique<Form>();
        QVERIFY(QTest::qWaitForWindowExposed(&m_form->window));
    }
    // Destroying the form also ends the connections made to its controls, whose handlers refer to
    // local variables of the finished test.
    void cleanup() { m_form.reset(); }

    // The rows fix the order in which a name is chosen: an explicit accessible name first, then
    // the caption, then the hint.
    void buttonName_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("explicitName");
        QTest::addColumn<QString>("name");
        QTest::newRow("caption") << "Выбор датчика"
                                 << ""
                                 << ""
                                 << "Выбор датчика";
        // The line break in the caption becomes a space, so the name reads as one line.
        QTest::newRow("caption over two lines") << "Загрузить\nжурнал"
                                                << ""
                                                << ""
                                                << "Загрузить журнал";
        QTest::newRow("caption, not the hint") << "Поиск"
                                               << "Начать поиск"
                                               << ""
                                               << "Поиск";
        // The caption is a single space, not an empty string. It must count as no text, or the
        // hint would never be used.
        QTest::newRow("picture only: the hint") << " "
                                                << "Обновить список портов"
                                                << ""
                                                << "Обновить список портов";
        QTest::newRow("a name of the form wins") << " "
                                                 << ""
                                                 << "Открыть файл"
                                                 << "Открыть файл";
    }

    void buttonName() {
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QFETCH(QString, explicitName);
        QFETCH(QString, name);
        TMyBCP *button = m_form->button;
        button->setCaption(caption);
        button->setToolTip(hint);
        // An empty accessible name counts as none, so the first four rows test the fallback to the
        // caption or the hint.
        button->setAccessibleName(explicitName);
        QCOMPARE(accessible(button)->role(), QAccessible::Button);
        QCOMPARE(nameOf(button), name);
    }

    // The caption and picture are part of the button: a screen reader reads the button alone.
    void buttonHasNoChildren() {
        m_form->button->setCaption(QStringLiteral("Записать"));
        QCOMPARE(accessible(m_form->button)->childCount(), 0);
    }

    // The second change goes straight to the inner label and bypasses setCaption, so a name stored
    // by setCaption alone would go stale here.
    void nameFollowsRelabel() {
        TMyBCP *button = m_form->button;
        button->setCaption(QStringLiteral("Общие"));
        QCOMPARE(nameOf(button), QStringLiteral("Общие"));
        button->mlbl()->setText(QStringLiteral("General")); // the way the forms relabel
        QCOMPARE(nameOf(button), QStringLiteral("General"));
    }

    // The action runs from the event loop, so that the caller gets its answer before a handler
    // opens a modal dialog; then it is one click, the same as the mouse's.
    void pressClicksOnceFromTheEventLoop() {
        TMyBCP *button = m_form->button;
        QSignalSpy clicks(button, &TMyBCP::clicked);
        QVERIFY(actionsOf(button).contains(QAccessibleActionInterface::pressAction()));
        doAction(button, QAccessibleActionInterface::pressAction());
        QCOMPARE(clicks.count(), 0);
        QTRY_COMPARE(clicks.count(), 1);
        // Runs the event loop a little longer, so that a second click queued by the same action
        // would be counted.
        QTest::qWait(20);
        QCOMPARE(clicks.count(), 1);
    }

    void unusableControlOffersNoAction_data() {
        QTest::addColumn<bool>("hide");
        QTest::newRow("disabled") << false;
        QTest::newRow("hidden") << true;
    }

    // Leaving the action out of the list is not enough: a caller can still ask for it by name, and
    // that request must not click either.
    void unusableControlOffersNoAction() {
        QFETCH(bool, hide);
        TMyBCP *button = m_form->button;
        QSignalSpy clicks(button, &TMyBCP::clicked);
        if (hide)
            button->hide();
        else
            button->setEnabled(false);
        QVERIFY(!actionsOf(button).contains(QAccessibleActionInterface::pressAction()));
        doAction(button, QAccessibleActionInterface::pressAction());
        QTest::qWait(20);
        QCOMPARE(clicks.count(), 0);
        // Only the disabled button reports the disabled state. The hidden one is still enabled and
        // must not claim otherwise.
        QCOMPARE(bool(accessible(button)->state().disabled), !hide);
    }

    // A press asked for while the button works is dropped if the button is disabled meanwhile.
    void pressDroppedWhenDisabledMeanwhile() {
        TMyBCP *button = m_form->button;
        QSignalSpy clicks(button, &TMyBCP::clicked);
        doAction(button, QAccessibleActionInterface::pressAction());
        // The press was accepted while the button was enabled and is still waiting, so the state
        // has to be checked again when it runs.
        button->setEnabled(false);
        QTest::qWait(20);
        QCOMPARE(clicks.count(), 0);
    }

    void boxRoleFollowsItsPictures_data() {
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("role");
        QTest::newRow("check box pictures") << int(TMyChBox::CheckBoxImages) << int(QAccessible::CheckBox);
        QTest::newRow("radio pictures") << int(TMyChBox::RadioImages) << int(QAccessible::RadioButton);
        // A box without pictures still needs a role and is reported as a check box.
        QTest::newRow("no pictures") << int(TMyChBox::NoImages) << int(QAccessible::CheckBox);
    }

    void boxRoleFollowsItsPictures() {
        QFETCH(int, set);
        QFETCH(int, role);
        m_form->box->setImageSet(TMyChBox::ImageSet(set));
        QCOMPARE(int(accessible(m_form->box)->role()), role);
    }

    // The box reports itself checkable while still unchecked, which lets a screen reader tell it
    // from a control that has no check state.
    void boxStateAndName() {
        TMyChBox *box = m_form->box;
        box->setCaption(QStringLiteral("Скрыть"));
        QCOMPARE(nameOf(box), QStringLiteral("Скрыть"));
        QVERIFY(accessible(box)->state().checkable);
        QVERIFY(!accessible(box)->state().checked);
        box->setChecked(true);
        QVERIFY(accessible(box)->state().checked);
    }

    // Toggle is a click: click handlers see the old state, then the box flips and reports once.
    void toggleIsAClick_data() {
        QTest::addColumn<bool>("before");
        QTest::newRow("unchecked") << false;
        QTest::newRow("checked") << true;
    }

    void toggleIsAClick() {
        QFETCH(bool, before);
        TMyChBox *box = m_form->box;
        // The starting state is set before the spy exists, so nothing setChecked emits can be
        // counted as a change by the user.
        box->setChecked(before);
        QList<bool> seenByClick;
        // Records the state at the moment of the click. Starting unchecked, the list must be
        // exactly {false}: one click, heard before the flip, after which the box is checked.
        connect(box, &TMyChBox::clicked, this, [&] { seenByClick.append(box->checked()); });
        QSignalSpy changes(box, &TMyChBox::changedByUser);
        QVERIFY(actionsOf(box).contains(QAccessibleActionInterface::toggleAction()));
        doAction(box, QAccessibleActionInterface::toggleAction());
        // changedByUser comes last in the sequence, so once it arrives both the click and the flip
        // can be checked without further waiting.
        QTRY_COMPARE(changes.count(), 1);
        QCOMPARE(seenByClick, QList<bool>{before});
        QCOMPARE(box->checked(), !before);
        QCOMPARE(bool(accessible(box)->state().checked), !before);
    }

    void labelName_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("name");
        // Spaces at the ends are trimmed from the name, while those inside the text stay.
        QTest::newRow("its text") << " 1. COM1 : 0 : 19200 "
                                  << ""
                                  << "1. COM1 : 0 : 19200";
        QTest::newRow("text, hint as description") << "EN"
                                                   << "Переключить язык интерфейса"
                                                   << "EN";
        QTest::newRow("picture: its hint") << ""
                                           << "Закрыть программу"
                                           << "Закрыть программу";
    }

    void labelName() {
        QFETCH(QString, text);
        QFETCH(QString, hint);
        QFETCH(QString, name);
        TClickLabel *label = m_form->label;
        label->setText(text);
        label->setToolTip(hint);
        QCOMPARE(accessible(label)->role(), QAccessible::Button);
        QCOMPARE(nameOf(label), name);
        // The description equals the hint in every row, even where the hint already serves as the
        // name of a label without text.
        QCOMPARE(accessible(label)->text(QAccessible::Description), hint);
    }

    // A click on a label or picture is a press of the left button, then the click; handlers of
    // either hear of the action.
    void labelPressIsALeftClick() {
        THoverImage *picture = m_form->picture;
        picture->setToolTip(QStringLiteral("О программе"));
        // Both signals write to one list, so the comparison checks their order as well as their
        // number.
        QList<QString> heard;
        connect(picture, &TClickLabel::pressed, this,
                [&](Qt::MouseButton button) { heard << QStringLiteral("pressed %1").arg(int(button)); });
        connect(picture, &TClickLabel::clicked, this, [&] { heard << QStringLiteral("clicked"); });
        doAction(picture, QAccessibleActionInterface::pressAction());
        // Nothing may be heard yet: as with the button, the action waits for the event loop.
        QVERIFY(heard.isEmpty());
        QTRY_COMPARE(heard, (QList<QString>{QStringLiteral("pressed %1").arg(int(Qt::LeftButton)),
                                            QStringLiteral("clicked")}));
    }

    // setLink turns the role from Button into Link, and setting the text afterwards must not undo
    // that.
    void linkLabel() {
        m_form->label->setLink(true);
        m_form->label->setText(QStringLiteral("www.example.com"));
        QCOMPARE(accessible(m_form->label)->role(), QAccessible::Link);
    }

    // The search's "nothing found" row: text to read, nothing to press.
    void labelThatIsNotClickableIsText() {
        TClickLabel *label = m_form->label;
        QSignalSpy clicks(label, &TClickLabel::clicked);
        label->setText(QStringLiteral("Датчики не найдены"));
        label->setClickable(false);
        QCOMPARE(accessible(label)->role(), QAccessible::StaticText);
        QVERIFY(!actionsOf(label).contains(QAccessibleActionInterface::pressAction()));
        // The mouse and a direct press() are separate ways to a click, and the clickable flag must
        // stop both.
        QTest::mouseClick(label, Qt::LeftButton);
        label->press();
        QCOMPARE(clicks.count(), 0);
        label->setClickable(true);
        QCOMPARE(accessible(label)->role(), QAccessible::Button);
        QTest::mouseClick(label, Qt::LeftButton);
        // Exactly one click shows that the label works again and that the earlier attempts were
        // dropped, not kept for later.
        QCOMPARE(clicks.count(), 1);
    }

    // A panel is named by its caption: the label whose buddy it is, in the current language.
    void panelNamedByItsCaption() {
        // The window owns the panel and the panel owns its caption, so both are deleted with the
        // form.
        auto *panel = new TPanel(&m_form->window);
        auto *caption = new QLabel(QStringLiteral("Действия"), panel);
        QCOMPARE(accessible(panel)->role(), QAccessible::Pane);
        QCOMPARE(nameOf(panel), QString());
        // Being a label inside the panel is not enough. Until the buddy is set, the panel is a
        // plain Pane with an empty name; from then on it is a Grouping named by the label.
        caption->setBuddy(panel);
        QCOMPARE(accessible(panel)->role(), QAccessible::Grouping);
        QCOMPARE(nameOf(panel), QStringLiteral("Действия"));
        caption->setText(QStringLiteral("Actions"));
        QCOMPARE(nameOf(panel), QStringLiteral("Actions"));
    }

    // The explanation beside a button describes it.
    void buttonDescribedByItsBuddy() {
        auto *explanation =
            new QLabel(QStringLiteral("Сброс настроек датчика к заводским установкам"), &m_form->window);
        explanation->setBuddy(m_form->button);
        QCOMPARE(accessible(m_form->button)->text(QAccessible::Description), explanation->text());
        // A hint takes precedence over the buddy label: once it is set, it replaces the
        // explanation as the description.
        m_form->button->setToolTip(QStringLiteral("Подсказка"));
        QCOMPARE(accessible(m_form->button)->text(QAccessible::Description), QStringLiteral("Подсказка"));
    }
};

// Widgets need a full QApplication, and the queued actions need its event loop.
QTEST_MAIN(TestAccessible)
#include "tst_accessible.moc"
