/*
 * Forwards a transaction to the sensor's link, adding the sensor's Address.
 */
#include "UDUTCmd.h"

namespace orsa {

uint16_t Transact(const TDUT &sensor, std::size_t n, LogMask mask) {
    return sensor.link().Transact(sensor.Address, n, mask);
}

} // namespace orsa
