#pragma once

namespace orsa {

// Kinds of status-line report. Below the protocol, so that the window's logic without widgets can
// tell an error report from the others without the sensor object.
enum StatKind : int { StatSuccess = 0, StatError = 1, StatInfo = 2 };

} // namespace orsa
