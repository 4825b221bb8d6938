#pragma once

// Spreadsheet files come from anywhere and the libraries that parse them (FreeXL, liborcus) have
// read past their buffers or aborted on damaged files. Such a parse runs in a child process: if the
// library crashes, aborts or never finishes, the child ends and the file is reported as damaged,
// while the program and everything it holds stay as they were.

#include "TareFileResult.h"

#include <functional>

namespace orsa {

// Runs `read` in a forked child and returns what it returned; a child that dies, or does not finish
// within `timeoutMs`, gives a failure. Where fork() is not available `read` runs in this process.
TareFileResult readIsolated(const std::function<TareFileResult()> &read, int timeoutMs = 20000);

// On by default; the fuzz targets switch it off to reach the libraries' faults themselves.
void setIsolatedReading(bool on);
bool isolatedReading();

} // namespace orsa
