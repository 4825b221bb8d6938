#pragma once

// Who may talk to the sensor, and what runs when the port is free again. User actions arrive while
// a blocking exchange is still waiting for its reply (the waits keep processing window messages).
// Such an action is not run at once: its number goes into the single pending slot `NextAct`, and
// the sequencer runs it on the first of its ticks that finds the port free. A later request
// replaces one that has not run yet.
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

    // `portBusy` tells whether a blocking serial call is waiting.
    explicit ActionSequencer(std::function<bool()> portBusy);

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

    // Steps 1 to 3 of a sequencer tick: the action to run now, or 0 when there is none or the port
    // is still busy (the sequencer then stays armed and tries again at its next tick).
    int takeDue();
    // Step 5, after the action has run: the slot is emptied, which drops a request that arrived
    // while the action itself was exchanging.
    void actionDone() { m_nextAct = 0; }

private:
    std::function<bool()> m_portBusy;
    int m_nextAct = 0;
    bool m_armed = false;
};

} // namespace orsa
