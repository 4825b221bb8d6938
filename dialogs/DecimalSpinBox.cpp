#include "DecimalSpinBox.h"

#include "lang/DecimalText.h"
#include "ui/ErrorMark.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>

namespace orsa {

namespace {

// Digits after the decimal sign, either sign; 0 without one.
int decimalsOf(const QString &text) {
    const qsizetype sign = std::max(text.indexOf(u','), text.indexOf(u'.'));
    return sign < 0 ? 0 : int(text.size() - sign - 1);
}

// A start that typing may still complete: nothing yet, a sign, a number ending in its decimal sign.
bool isUnfinished(const QString &text) {
    return text.isEmpty() || text == u"-" || text == u"+" || text == u"," || text == u"." || text == u"-," ||
           text == u"-.";
}

class RefusedKeyWatch : public QObject {
public:
    explicit RefusedKeyWatch(QAbstractSpinBox *field) : QObject(field), m_field(field) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::KeyPress && watched == m_field)
            check(static_cast<QKeyEvent *>(event)->text());
        return false;
    }

private:
    // The text the key would leave in the field, asked of the field's own validation.
    void check(const QString &typed) {
        if (typed.isEmpty() || !typed.at(0).isPrint())
            return;
        const QLineEdit *edit = m_field->findChild<QLineEdit *>();
        if (!edit)
            return;
        QString text = edit->text();
        int pos = edit->cursorPosition();
        if (edit->hasSelectedText()) {
            pos = edit->selectionStart();
            text.remove(pos, edit->selectedText().size());
        }
        text.insert(pos, typed);
        pos += int(typed.size());
        if (m_field->validate(text, pos) == QValidator::Invalid)
            markRefused(m_field);
    }

    QAbstractSpinBox *m_field;
};

} // namespace

TDecimalSpinBox::TDecimalSpinBox(QWidget *parent) : QDoubleSpinBox(parent) {
    WatchRefusedKeys(this);
}

QValidator::State TDecimalSpinBox::validate(QString &input, int &) const {
    const QString text = input.trimmed();
    if (isUnfinished(text))
        return QValidator::Intermediate;
    const std::optional<double> value = ParseDecimal(text);
    if (!value || decimalsOf(text) > decimals())
        return QValidator::Invalid;
    // Out of range may still be on its way into it (typing 1 on the way to 15 in 5..60).
    return *value >= minimum() && *value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

double TDecimalSpinBox::valueFromText(const QString &text) const {
    return ParseDecimal(text).value_or(value());
}

// The interface language's sign, as every other number of the window shows it; the field's own
// locale is the system's, whatever language the window speaks.
QString TDecimalSpinBox::textFromValue(double value) const {
    return DecimalText(value, decimals(), LanguageLocale());
}

void TDecimalSpinBox::changeEvent(QEvent *event) {
    QDoubleSpinBox::changeEvent(event);
    // A language switch changes the sign: the value is written anew with it.
    if (event->type() == QEvent::LanguageChange)
        lineEdit()->setText(textFromValue(value()));
}

void WatchRefusedKeys(QAbstractSpinBox *field) {
    field->installEventFilter(new RefusedKeyWatch(field));
    // Typing in the field clears the mark as the other fields' marks clear.
    if (auto *whole = qobject_cast<QSpinBox *>(field))
        QObject::connect(whole, &QSpinBox::valueChanged, field, [field] { clearRefusedMark(field); });
    else if (auto *decimal = qobject_cast<QDoubleSpinBox *>(field))
        QObject::connect(decimal, &QDoubleSpinBox::valueChanged, field, [field] { clearRefusedMark(field); });
}

} // namespace orsa
