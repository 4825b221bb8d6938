#pragma once

// Internal to the serial link: how the worker runs a notification on the GUI thread and waits for
// it, and how the GUI thread's blocking calls wait for the worker without losing time. A blocking
// call "sleeps" in steps of a few milliseconds; a notification cuts the current step short, so a
// notification runs at once instead of at the end of the step.

#include <functional>

namespace orsa {

// Worker side: runs fn on the GUI thread and returns when it has run.
void RunOnGuiThread(std::function<void()> fn);

// GUI side: one waiting step of at most ms milliseconds, ended early by a pending notification.
void WaitStep(unsigned long ms);

} // namespace orsa
