#pragma once

// Who may talk to the sensor, and what runs when the port is free again. User actions arrive while
// a blocking exchange is still waiting for its reply (the waits keep processing window messages).
// Such an action is not run at once: its number goes into the single pending slot `NextAct`, and
// the sequencer runs it on the first of its ticks that finds the port free and no modal dialog
// open. A later request replaces one that has not run yet.
//
// This class holds the flags and the decisions only; the window owns the timer and follows armed().

#include <functional>

namespace orsa {

class ActionSequencer {
public:
    // What the handler prologue decided.
    enum class Prologue {
        Proceed,  // do the work now
        Ignored,  // a page handler while a long transfer runs: nothing done, nothing queued
        Deferred, // the port is busy: queued for the sequencer
    };

    // `portBusy` tells whether a blocking serial call is waiting; `modalOpen` whether a modal dialog
    // is on show (none when not given).
    explicit ActionSequencer(std::function<bool()> portBusy, std::function<bool()> modalOpen = {});

    // May the polling tick read page data.
    bool PollEnabled = false;
    // A multi-frame transfer (tare table, change log) runs.
    bool TransferBusy = false;

    int NextAct() const { return m_nextAct; }
    // Whether the sequencer timer should run.
    bool armed() const { return m_armed; }

    // Stores the action as the pending one and arms the sequencer.
    void QueueAction(int action);
    // The prologue every deferrable handler runs first.
    Prologue prologue(int action);

    // Steps 1 to 3 of a sequencer tick: the action to run now, or 0 when there is none, or when the
    // port is still busy or a modal dialog is open (the sequencer then stays armed and tries again
    // at its next tick). A tick inside a dialog's modal loop belongs to the handler that opened it:
    // an action run there could not show a dialog of its own, and its question would count as
    // refused.
    int takeDue();
    // Step 5, after the action has run: the slot is emptied, which drops a request that arrived
    // while the action itself was exchanging.
    void actionDone() { m_nextAct = 0; }

private:
    bool mustWait() const;

    std::function<bool()> m_portBusy;
    std::function<bool()> m_modalOpen;
    int m_nextAct = 0;
    bool m_armed = false;
};

} // namespace orsa
