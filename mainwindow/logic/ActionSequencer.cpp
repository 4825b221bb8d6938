/*
 * Decides whether a sensor action runs now, is dropped, or waits in a single slot until the port
 * is free and no dialog is open.
 */
#include "ActionSequencer.h"

#include "DeferredActions.h"

#include <utility>

namespace orsa {

ActionSequencer::ActionSequencer(std::function<bool()> portBusy, std::function<bool()> modalOpen)
    : m_portBusy(std::move(portBusy)), m_modalOpen(std::move(modalOpen)) {}

void ActionSequencer::QueueAction(int action) {
    m_nextAct = action;
    m_armed = true;
}

ActionSequencer::Prologue ActionSequencer::prologue(int action) {
    // Tested first, so that an ignored page click leaves polling as it was.
    if (IsPageAction(action) && TransferBusy)
        return Prologue::Ignored;
    PollEnabled = false;
    if (m_portBusy()) {
        QueueAction(action);
        return Prologue::Deferred;
    }
    return Prologue::Proceed;
}

bool ActionSequencer::mustWait() const {
    return m_portBusy() || (m_modalOpen && m_modalOpen());
}

int ActionSequencer::takeDue() {
    if (mustWait())
        return 0;
    PollEnabled = false;
    m_armed = false;
    // The slot stays filled until actionDone() empties it.
    return m_nextAct;
}

} // namespace orsa
