/*
 * Lets a spin box show a value outside its permitted range: the permitted limits are saved, the
 * range is widened, and the limits return once an allowed value arrives.
 */
#include "UpDown.h"

#include "ui/ErrorMark.h"

#include <algorithm>

namespace orsa {

TUpDown::TUpDown(QWidget *parent) : QSpinBox(parent) {
    connect(this, &QSpinBox::valueChanged, this, &TUpDown::narrowWhenAllowed);
}

void TUpDown::showValue(int value) {
    // While widened, these give the saved limits, so a second refused value is not judged against
    // the widened range.
    const int low = allowedMinimum();
    const int high = allowedMaximum();
    const bool allowed = value >= low && value <= high;
    if (!allowed) {
        m_allowedMin = low;
        m_allowedMax = high;
        m_widened = true;
        // The range must grow first, since QSpinBox clamps in setValue: 150 with limits 0 to 100
        // needs 0 to 150.
        setRange(std::min(value, low), std::max(value, high));
    }
    setValue(value);
    if (allowed)
        narrowWhenAllowed(value);
    else
        markRefused(this);
}

bool TUpDown::holdsAllowedValue() const {
    return value() >= allowedMinimum() && value() <= allowedMaximum();
}

void TUpDown::stepBy(int steps) {
    if (m_widened && value() > m_allowedMax && steps < 0)
        setValue(m_allowedMax);
    else if (m_widened && value() < m_allowedMin && steps > 0)
        setValue(m_allowedMin);
    else
        QSpinBox::stepBy(steps);
}

void TUpDown::narrowWhenAllowed(int value) {
    if (!m_widened || value < m_allowedMin || value > m_allowedMax)
        return;
    m_widened = false;
    setRange(m_allowedMin, m_allowedMax);
    clearRefusedMark(this);
}

} // namespace orsa
