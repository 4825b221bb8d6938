#pragma once

// The serial link's blocking calls (serial/URS232.h) answered from a fuzzer's input instead of a
// port. FakeLink.cpp defines them all, so the linker never takes the real ones, nor the worker
// thread they drive.
//
// Each read takes a header byte from the input:
//   0x00..0x3F  n raw bytes follow, returned as they are (n = header & 0x3F; 0 is "no reply")
//   0x40..0x7F  n data bytes follow, returned as a reply the request's own checks accept: prefix,
//               the request's address and command, the data and a correct checksum
//   0x80..0xBF  as 0x40, but with a wrong checksum
//   0xC0        the port failed
//   0xC1        the send fails (the next send, when this header is the next one unread)
//   0xC2..0xFF  the next byte gives n (up to 255), then n raw bytes
// When the input is used up every read is "no reply", so any sequence of operations ends.

#include "FuzzBytes.h"

namespace orsa::fuzz {

// The input the link answers from; nullptr for "no reply" everywhere.
void SetFakeLinkInput(FuzzBytes *input);

} // namespace orsa::fuzz
