/*
 * An error loads the countdown; only the tick that takes it from 1 to 0 returns true.
 */
#include "StatusHold.h"

#include "catalog/StatKind.h"

namespace orsa {

void StatusHold::report(int kind) {
    if (kind == StatError)
        m_count = kTicks;
}

bool StatusHold::tick() {
    if (m_count == 0)
        return false;
    --m_count;
    return m_count == 0;
}

} // namespace orsa
