/*
 * Decides whether an action runs now, is dropped, or waits in the single slot.
 */
#include "ActionSequencer.h"

#include "DeferredActions.h"

#include <utility>

namespace orsa {

ActionSequencer::ActionSequencer(std::function<bool()> portBusy) : m_portBusy(std::move(portBusy)) {}

void ActionSequencer::QueueAction(int action) {
    m_nextAct = action;
    m_armed = true;
}

ActionSequencer::Prologue ActionSequencer::prologue(int action) {
    if (IsPageAction(action) && TransferBusy)
        return Prologue::Ignored;
    PollEnabled = false;
    if (m_portBusy()) {
        QueueAction(action);
        return Prologue::Deferred;
    }
    return Prologue::Proceed;
}

int ActionSequencer::takeDue() {
    if (m_portBusy())
        return 0;
    PollEnabled = false;
    // A request queued while the action runs arms the sequencer again, but actionDone() clears its
    // number, so the next free tick returns 0.
    m_armed = false;
    return m_nextAct;
}

} // namespace orsa
