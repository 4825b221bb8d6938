/*
 * Gives Qt an accessibility object for each of the program's own controls, so that assistive
 * technology can read and operate them. Qt calls the factory with a widget, and the factory picks
 * the interface by the widget's type. The interfaces keep no copies: name, role, state and actions
 * are worked out from the widget at every query. A requested click is checked, queued on the event
 * loop and checked again before the control's own press() runs.
 */
#include "AccessibleControls.h"

#include "CaptionPanel.h"
#include "ClickLabel.h"
#include "MyChBox.h"
#include "Panel.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace orsa {

namespace {

// Clicks `control` from the event loop, provided it can still be clicked then; nothing happens when
// it is gone by then.
template <typename Control> void pressLater(Control *control) {
    // The control is also the context object, so Qt drops the queued call if the control is
    // destroyed first. Enabled and visible are tested inside the call because either may change
    // between the request and its turn.
    QMetaObject::invokeMethod(
        control,
        [control] {
            if (control->isEnabled() && control->isVisible())
                control->press();
        },
        Qt::QueuedConnection);
}

// The label that stands for `widget` in its window: the one whose buddy it is.
const QLabel *buddyLabel(const QWidget *widget) {
    // Searches the whole window, since the label need not be a sibling of the widget. The first
    // match wins, and null means that no label names this widget as its buddy.
    const QList<QLabel *> labels = widget->window()->findChildren<QLabel *>();
    for (const QLabel *label : labels)
        if (label->buddy() == widget)
            return label;
    return nullptr;
}

// A control the user clicks: one main action, and a name from what it shows or from its hint. Its
// caption and picture are part of it, not children of their own.
class ClickableInterface : public QAccessibleWidget {
public:
    ClickableInterface(QWidget *control, QAccessible::Role role) : QAccessibleWidget(control, role) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name)
            return name();
        QString text = QAccessibleWidget::text(kind); // the description: the hint unless set
        // Only an empty description falls back to the buddy label, so a hint or an explicit
        // description keeps precedence.
        if (kind == QAccessible::Description && text.isEmpty())
            if (const QLabel *label = buddyLabel(widget()))
                text = label->text().simplified(); // the explanation beside the control
        return text;
    }

    // These three overrides must agree: the inner labels are real child widgets, and the base
    // class would otherwise list them as separate elements.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QStringList actionNames() const override {
        QStringList names;
        if (canClick())
            names << mainAction();
        // The base class adds general actions, such as taking the focus, which stay listed after
        // the main one.
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override {
        if (action != mainAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // Tested again here because a client may ask for an action it listed while the control was
        // still enabled.
        if (canClick())
            clickLater();
    }

protected:
    // The first non-empty source wins: the explicit accessible name, then the shown text, then the
    // hint. A caption "Read\ntable" becomes "Read table", because simplified() turns each run of
    // white space into one space.
    QString name() const {
        QString name = widget()->accessibleName();
        if (name.isEmpty())
            name = shownText().simplified(); // captions may be broken over lines
        if (name.isEmpty())
            name = widget()->toolTip();
        return name;
    }
    virtual QString shownText() const = 0;
    virtual QString mainAction() const { return pressAction(); }
    virtual bool canClick() const { return widget()->isEnabled() && widget()->isVisible(); }
    virtual void clickLater() const = 0;
};

class ButtonInterface : public ClickableInterface {
public:
    explicit ButtonInterface(TCaptionPanel *button) : ClickableInterface(button, QAccessible::Button) {}

protected:
    TCaptionPanel *control() const { return static_cast<TCaptionPanel *>(widget()); }
    QString shownText() const override { return control()->caption(); }
    void clickLater() const override { pressLater(control()); }
};

class CheckBoxInterface : public ButtonInterface {
public:
    explicit CheckBoxInterface(TMyChBox *box) : ButtonInterface(box) {}

    // Worked out at each query, so a box whose image set changes later changes its role without a
    // new interface.
    QAccessible::Role role() const override {
        return box()->imageSet() == TMyChBox::RadioImages ? QAccessible::RadioButton : QAccessible::CheckBox;
    }

    QAccessible::State state() const override {
        QAccessible::State state = ButtonInterface::state();
        state.checkable = true;
        state.checked = box()->checked();
        return state;
    }

protected:
    // The constructor accepts only a TMyChBox, which is what makes this downcast valid.
    TMyChBox *box() const { return static_cast<TMyChBox *>(widget()); }
    QString mainAction() const override { return toggleAction(); }
};

class ClickLabelInterface : public ClickableInterface {
public:
    explicit ClickLabelInterface(TClickLabel *label) : ClickableInterface(label, QAccessible::Button) {}

    QAccessible::Role role() const override {
        // Clickability is tested before the link flag, so a link that cannot be clicked for now is
        // reported as plain text.
        if (!label()->isClickable())
            return QAccessible::StaticText;
        return label()->isLink() ? QAccessible::Link : QAccessible::Button;
    }

protected:
    TClickLabel *label() const { return static_cast<TClickLabel *>(widget()); }
    QString shownText() const override { return label()->text(); }
    // Adds the label's own switch to the enabled and visible test; both the action list and
    // doAction() go through it.
    bool canClick() const override { return label()->isClickable() && ClickableInterface::canClick(); }
    void clickLater() const override { pressLater(label()); }
};

class PanelInterface : public QAccessibleWidget {
public:
    explicit PanelInterface(TPanel *panel) : QAccessibleWidget(panel, QAccessible::Pane) {}

    QAccessible::Role role() const override {
        return buddyLabel(widget()) ? QAccessible::Grouping : QAccessible::Pane;
    }

    QString text(QAccessible::Text kind) const override {
        // An explicit accessible name goes first, then the buddy label's text; with neither, the
        // base class answers.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            if (const QLabel *caption = buddyLabel(widget()))
                return caption->text().simplified();
        return QAccessibleWidget::text(kind);
    }
};

// The class name Qt passes is ignored, as the casts decide. The order of the casts matters: a
// TMyChBox is also a TCaptionPanel, and that is also a TPanel, so testing a base first would hide
// the more specific interface. Null tells Qt that this factory does not handle the object.
QAccessibleInterface *controlInterface(const QString &, QObject *object) {
    if (auto *box = qobject_cast<TMyChBox *>(object))
        return new CheckBoxInterface(box);
    if (auto *button = qobject_cast<TCaptionPanel *>(object))
        return new ButtonInterface(button);
    if (auto *label = qobject_cast<TClickLabel *>(object))
        return new ClickLabelInterface(label);
    if (auto *panel = qobject_cast<TPanel *>(object))
        return new PanelInterface(panel);
    return nullptr;
}

} // namespace

void InstallAccessibleFactoryOnce(QAccessible::InterfaceFactory factory) {
    static QList<QAccessible::InterfaceFactory> installed; // GUI thread only, like the widgets
    // Factories are compared by function address, so the many control constructors that come
    // through here register each one once.
    if (installed.contains(factory))
        return;
    installed.append(factory);
    QAccessible::installFactory(factory);
}

void InstallAccessibleControls() {
    InstallAccessibleFactoryOnce(controlInterface);
}

} // namespace orsa
