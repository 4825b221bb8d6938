#pragma once

// The sensor protocol over a link: the link's frames and its one transaction routine (SensorLink),
// the sensor object bound to a link (TDUT).

#include "codec/Frame.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"
#include "serial/URS232.h"

namespace orsa {

// One transaction of the sensor object: the request of n command-and-payload bytes already in its
// link's request() goes to the sensor's address.
uint16_t Transact(const TDUT &sensor, std::size_t n, LogMask mask = {});

} // namespace orsa
