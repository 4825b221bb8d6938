#pragma once

// Internal to the serial link: a serial device server on the network as the device of a link,
// through libgensio (the stream library of ser2net): raw TCP, or Telnet with the COM port option
// (RFC 2217) for the line settings.

#include "LineDevice.h"
#include "NetPortName.h"

#include <memory>

namespace orsa {

std::unique_ptr<LineDevice> MakeNetDevice(const NetPortAddress &address);

} // namespace orsa
