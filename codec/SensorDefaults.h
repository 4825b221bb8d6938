#pragma once

// Values the sensor firmware fixes and the program must match. They are settings with these
// built-in defaults (the configurator and orsa-cli can override them), never literals in code.

#include <QString>

#include <array>
#include <cstdint>

namespace orsa {

struct SensorDefaults {
    // The settings password a sensor leaves the factory with, and gets back after a master reset.
    QString factoryPassword = QStringLiteral("0000");
    // The three code bytes the firmware requires before it restarts.
    std::array<uint8_t, 3> restartCode{0x52, 0x53, 0x54};
};

// The defaults in force for this run of the program.
SensorDefaults &CurrentSensorDefaults();

} // namespace orsa
