#pragma once

// The main window's polling tick, without the window: once a second the tick tells the state of the
// connection or, when the sensor can be asked, has the data log write its line and the page on show
// poll.

#include "PollTarget.h"

namespace orsa {

// One tick, in this order:
//   - the sensor runs its bootloader: say so (msg_mfsc_sensinbldr), nothing else;
//   - no sensor selected: nothing;
//   - the link is held by a transaction or a transfer: the tick is skipped as a whole, data log
//     included, and the port log says so (a search holds the link with the port closed for a
//     moment: no port error then);
//   - the port is closed: the port error (msg_mfsc_porterr) and the page drops its readings;
//   - otherwise, with the timer paused so that the events processed inside the exchanges cannot
//     enter the tick again: the data log's line when logging is on, then the page's poll when the
//     sequencer allows it.
void RunPollTick(IPollTarget &target);

} // namespace orsa
