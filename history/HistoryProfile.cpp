#include "HistoryProfile.h"

namespace orsa {

Loaded<SensorProfile> ProfileAtEntry(const QList<HistoryEntry> &) {
    return Loaded<SensorProfile>::failure(QStringLiteral("not yet"));
}

} // namespace orsa
