#pragma once

// The up-down editor of a sensor setting. Its range is the range the program writes; a value the
// sensor holds outside it is shown as it is, the editor widened to it and marked with the error
// colour, instead of being clamped silently (a write would then send a value the user never saw).
// The mark goes, and the range narrows again, once the value is back in range; a step from outside
// lands on the nearer end of the range.

#include <QSpinBox>

namespace orsa {

class TUpDown : public QSpinBox {
    Q_OBJECT

public:
    explicit TUpDown(QWidget *parent = nullptr);

    // Shows the value whether or not it lies in the range.
    void showValue(int value);
    // The value lies in the range the program writes.
    bool holdsAllowedValue() const;
    // That range; the editor's own range may be wider while it shows a value outside it.
    int allowedMinimum() const { return m_widened ? m_allowedMin : minimum(); }
    int allowedMaximum() const { return m_widened ? m_allowedMax : maximum(); }

    void stepBy(int steps) override;

private:
    void narrowWhenAllowed(int value);

    bool m_widened = false;
    int m_allowedMin = 0;
    int m_allowedMax = 0;
};

} // namespace orsa
