/*
 * Holds the one modifiable set of defaults, built on first use.
 */
#include "SensorDefaults.h"

namespace orsa {

SensorDefaults &CurrentSensorDefaults() {
    static SensorDefaults defaults;
    return defaults;
}

} // namespace orsa
