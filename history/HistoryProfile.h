#pragma once

// A sensor's configuration as of one entry of its history, as a profile: to put the same settings
// and table on a replacement sensor ("Save as profile", history profile ID FILE.json) and for the
// passport of that state.

#include "history/HistoryEntry.h"
#include "service/SensorProfile.h"

#include <QHash>
#include <QList>

namespace orsa {

// What the entries of one sensor tell of its state as of the last of them (oldest first): each value
// by its key (ValueChange keys: "speed", "address", "freqEmpty", ...), the table when one was
// recorded, and the sensor's identity at that entry. For the passport of that state.
struct HistoryState {
    QHash<QString, QString> values;
    bool tableKnown = false;
    QList<TableRow> table;
    uint32_t serialNumber = 0;
    uint8_t address = 0;
    QString firmware;
    QDateTime time;
};
HistoryState StateAtEntry(const QList<HistoryEntry> &entries);

// Replays the entries of one sensor, oldest first and ending with the chosen one: each snapshot sets
// every value it lists, each later entry the values it wrote (done or partly done; refused and
// failed ones change nothing), a table written or cleared replaces the table. A failure when a
// setting the profile needs was never recorded (no snapshot before the entry and no write of it).
Loaded<SensorProfile> ProfileAtEntry(const QList<HistoryEntry> &entries);

} // namespace orsa
