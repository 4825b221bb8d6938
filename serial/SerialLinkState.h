#pragma once

// Internal to the serial link: the hand-back from the worker to the blocking calls.

#include "TVCOMThread.h"

namespace orsa {

// Runs on the GUI thread for every state-and-log notification of the worker: updates PortState
// and the waiting call's outcome when the notice belongs to the request that is being waited for,
// and appends its line to the port log.
void DeliverWorkerNotice(const WorkerNotice &notice);

} // namespace orsa
