#pragma once

// The connection to the sensor a command works on: the port at --speed, the sensor identified at
// --address (or whichever answers), the main sensor object set up to match.

namespace orsa::cli {

struct CliContext;

// Returns ExitOk with the context's sensor connected, or the exit status of the failure (already
// reported; a port that cannot be opened is named with the cause).
// A sensor in its bootloader only serves commands that allow it.
int OpenSensor(CliContext &context, bool allowBootloader = false);

// Closes the port if it is open.
void CloseSensor(CliContext &context);

// The settings password must be sendable (4 bytes) before a command that needs it sends anything.
// Returns ExitOk, or ExitUsage after "Пароль должен состоять из 4-х символов".
int RequireSettingsPassword(CliContext &context);

} // namespace orsa::cli
