#pragma once

// Number fields that never lose a typed character unnoticed. The decimal field takes "," and "." as
// its decimal sign whatever the language (a Russian keyboard gives one, an English the other, and
// Qt's own field takes only its locale's); every watched field marks itself refused when a keystroke
// is refused, rather than leaving the user to find "2.5" turned into 25.

#include <QDoubleSpinBox>

namespace orsa {

class TDecimalSpinBox : public QDoubleSpinBox {
    Q_OBJECT

public:
    explicit TDecimalSpinBox(QWidget *parent = nullptr);

    QValidator::State validate(QString &input, int &pos) const override;
    double valueFromText(const QString &text) const override;
    QString textFromValue(double value) const override;

protected:
    void changeEvent(QEvent *event) override;
};

// Marks the field refused (ui/ErrorMark.h) whenever a key it is typed would not be taken: a decimal
// sign in a whole-number field, a letter, a second sign, a digit beyond the decimals. The mark goes
// when the field's value next changes. TDecimalSpinBox watches itself.
void WatchRefusedKeys(QAbstractSpinBox *field);

} // namespace orsa
