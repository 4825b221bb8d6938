#pragma once

// What the reader does to itself before it lets a parsing library at a file: the limits the
// system can put on a process, and a standard output that passes bytes unchanged.

#include <QtGlobal>

namespace orsa {

// Caps the memory this process may use to `mib` mebibytes, so that a library that asks for more
// fails its allocation instead of exhausting the machine. False where it could not be set:
// a platform without such a limit, or a build with AddressSanitizer, whose shadow memory alone
// reserves more address space than any limit allows.
bool limitOwnMemory(int mib);

// On Windows the C runtime would turn every 0x0A of the binary answer into 0x0D 0x0A.
void useBinaryStandardOutput();

} // namespace orsa
