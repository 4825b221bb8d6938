#pragma once

// The main window's handler prologue, deferred actions and polling flags, as a page takes its turn
// on the link.

#include <functional>

class QObject;

namespace orsa {

// A deferred action's handler; `sender` is the control clicked, or the main window when the
// sequencer runs the action.
using ActionHandler = std::function<void(QObject *sender)>;

class ISequencerHost {
public:
    virtual ~ISequencerHost() = default;

    // The handler prologue: false when the handler must return at once (a page handler while
    // TransferBusy, or queued because the port is busy). Clears PollEnabled.
    virtual bool BeginHandler(int action) = 0;
    virtual void QueueAction(int action) = 0;
    // Registers the handler the sequencer runs for a deferred action (8..25; the window registers
    // the seven page handlers 1..7 itself). A later registration replaces an earlier one.
    virtual void RegisterAction(int action, ActionHandler handler) = 0;
    virtual bool PollEnabled() const = 0;
    virtual void SetPollEnabled(bool enabled) = 0;
    virtual bool TransferBusy() const = 0;
    virtual void SetTransferBusy(bool busy) = 0;
    // One polling tick now (`TimerExchTimer`).
    virtual void TimerExchTimer() = 0;
};

} // namespace orsa
