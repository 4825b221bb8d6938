#pragma once

// A signal that asks the program to end (SIGTERM, SIGINT, SIGHUP) ends it in order instead of
// killing it: the ports close, so their lock files go with them and the next program may open the
// device. The handler only records the signal and writes one byte to a pipe (both safe in a signal
// handler); the rest happens on the program's own threads:
// - every serial link refuses new transfers from then on, so whatever uses a port fails at its next
//   call, unwinds and closes the port;
// - a program with an event loop has the loop quit by a notifier on that pipe.
// A second such signal ends the process at once, should the orderly way hang.

namespace orsa {

// Installs the handlers; once is enough, later calls do nothing.
void InstallQuitSignals();
// The signal that asked the program to end, 0 while none did.
int QuitSignal();
// Its name ("SIGTERM"), empty while none did.
const char *QuitSignalName();
// The exit status of a run a signal ended: 128 + the signal, as a shell reports it.
int QuitSignalStatus();
// Quits the application's event loop with QuitSignalStatus() when such a signal arrives. Needs the
// application object; installs the handlers too.
void QuitEventLoopOnSignals();

} // namespace orsa
