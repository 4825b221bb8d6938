#pragma once

// One-line JSON views of the simulator's state for the control interface and for scripts.

#include "SensorModel.h"

#include <string>
#include <vector>

namespace orsa::sim {

// The sensor's whole state: settings, passwords, calibration, committed table and staged rows,
// change log (count and the records in ring order), bootloader image, and the level it reports.
std::string StateToJson(const SensorModel &sensor);

// Address and line speed of each sensor: [{"address":1,"baud":19200},...]
std::string SensorListToJson(const std::vector<SensorModel> &sensors);

// The firmware date word as YYYYMMDD.
std::string FirmwareDateText(uint16_t packed);

} // namespace orsa::sim
