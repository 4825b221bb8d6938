#pragma once

// The last speed change orsa-cli made on each port, kept between runs in the user's data folder
// (speed-changes.ini): each command is a run of its own, so a run after `set speed=` that still
// asks at the old speed would otherwise hear nothing and say no more than that.

#include <QString>

namespace orsa {
class SensorLink;
}

namespace orsa::cli {

// Tells the link of the change remembered for the port, if any.
void RecallSpeedChange(SensorLink &link, const QString &port);
// After the run: a change made now is remembered; one remembered is forgotten once a run without a
// change was answered (the sensor and the port agree again).
void KeepSpeedChange(const SensorLink &link, const QString &port);

} // namespace orsa::cli
