#include "WindowPlacement.h"

#include <algorithm>

namespace orsa {

namespace {

// The coordinate from `low` to the last at which `length` still ends within `high` (at least low).
int within(int wanted, int low, int high, int length) {
    return std::clamp(wanted, low, std::max(low, high - length + 1));
}

} // namespace

QPoint BesideWindow(const QRect &screen, const QRect &owner, const QSize &size, int gap) {
    const int right = owner.right() + 1 + gap;
    const int left = owner.left() - gap - size.width();
    int x = 0;
    if (right + size.width() - 1 <= screen.right())
        x = right;
    else if (left >= screen.left())
        x = left;
    else if (screen.right() - owner.right() >= owner.left() - screen.left())
        x = screen.right() - size.width() + 1;
    else
        x = screen.left();
    return {within(x, screen.left(), screen.right(), size.width()),
            within(owner.top(), screen.top(), screen.bottom(), size.height())};
}

} // namespace orsa
