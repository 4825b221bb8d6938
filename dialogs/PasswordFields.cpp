/*
 * Fits ordinary line edits for short passwords without subclassing them: a shared style supplies
 * the hidden character, and event filters look at key presses before the field does. One filter
 * reports keys and lets them through, the other swallows printable keys that are not digits. Each
 * filter is a child of its field and is deleted with it.
 */
#include "PasswordFields.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>

namespace orsa {

namespace {

constexpr int kMaxCharacters = 4;

// A hidden character shows as '*' whatever the platform's own password character is.
class StarPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// One style serves every field; it lives as long as the application, longer than any field.
QStyle *starPasswordStyle() {
    // The pointer turns null when the application object deletes the style, so a later call builds
    // a new one instead of returning a dangling pointer.
    static QPointer<StarPasswordStyle> style;
    if (!style) {
        style = new StarPasswordStyle;
        // QWidget::setStyle does not take ownership, so the style needs this parent to be deleted.
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

bool typesCharacter(const QKeyEvent *key) {
    // Backspace and Delete carry a control character as their text and therefore count; cursor
    // keys carry none.
    return !key->text().isEmpty();
}

bool typesNonDigit(const QKeyEvent *key) {
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return false; // erasing, editing shortcuts and pasting stay possible
    // One key event may carry several characters, and a single one outside 0 to 9 refuses them
    // all.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return true;
    return false;
}

class FieldKeyWatcher : public QObject {
public:
    FieldKeyWatcher(QLineEdit *field, std::function<void()> onKey)
        : QObject(field), m_onKey(std::move(onKey)) {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        // The callback runs before the field handles the key, so it still finds the old text
        // there.
        if (event->type() == QEvent::KeyPress && typesCharacter(static_cast<QKeyEvent *>(event)))
            m_onKey();
        return false;
    }

private:
    std::function<void()> m_onKey;
};

class DigitKeyFilter : public QObject {
public:
    explicit DigitKeyFilter(QLineEdit *field) : QObject(field) { field->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        // Returning true ends the event here, and the field never receives the key.
        return event->type() == QEvent::KeyPress && typesNonDigit(static_cast<QKeyEvent *>(event));
    }
};

} // namespace

void SetupPasswordField(QLineEdit *field) {
    field->setMaxLength(kMaxCharacters);
    field->setAlignment(Qt::AlignCenter);
    field->setStyle(starPasswordStyle());
}

void SetCharactersHidden(const QList<QLineEdit *> &fields, bool hidden) {
    // The echo mode changes only how the text is drawn; the text itself stays.
    for (QLineEdit *field : fields)
        field->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
}

bool CharactersHidden(const QLineEdit *field) {
    return field->echoMode() == QLineEdit::Password;
}

void WatchFieldKeys(QLineEdit *field, std::function<void()> onKey) {
    // The watcher belongs to the field. A second call adds another watcher, and both callbacks
    // then run for each key.
    new FieldKeyWatcher(field, std::move(onKey));
}

void TypeDigitsOnly(QLineEdit *field) {
    new DigitKeyFilter(field);
}

} // namespace orsa
