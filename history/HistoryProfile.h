#pragma once

// A sensor's configuration as of one entry of its history, as a profile: to put the same settings
// and table on a replacement sensor ("Save as profile", history profile ID FILE.json) and for the
// passport of that state.

#include "history/HistoryEntry.h"
#include "service/SensorProfile.h"

#include <QList>

namespace orsa {

// Replays the entries of one sensor, oldest first and ending with the chosen one: each snapshot sets
// every value it lists, each later entry the values it wrote (done or partly done; refused and
// failed ones change nothing), a table written or cleared replaces the table. A failure when a
// setting the profile needs was never recorded (no snapshot before the entry and no write of it).
Loaded<SensorProfile> ProfileAtEntry(const QList<HistoryEntry> &entries);

} // namespace orsa
