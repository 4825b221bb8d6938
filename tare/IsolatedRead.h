#pragma once

// Spreadsheet files come from anywhere, and the libraries that parse them (FreeXL, liborcus) have
// read past their buffers or aborted on damaged files. So a workbook is parsed by orsa-sheet-reader,
// a program of its own started for the one file with limits on its time and memory: if a library
// crashes, aborts, runs out of memory or never finishes, only the reader ends and the file is
// reported as damaged, while the program and everything it holds stay as they were.

#include "TareFile.h"
#include "TareFileResult.h"

#include <QString>

namespace orsa {

struct SheetReaderLimits {
    int timeMs = 20000;   // the reader is killed when it has not answered by then
    int memoryMiB = 1024; // the address space the reader may use (where the system can limit it)
};

// The reader beside the running program, in QCoreApplication::applicationDirPath(): the programs
// are installed together, and the build tree copies the reader beside every program that needs it.
// Empty without an application object. Never looked for on PATH.
QString sheetReaderProgram();

// The table in the workbook at path (format Xls, Xlsx or Ods) as the reader `program` (an absolute
// path) reads it, in the language of the catalogue the application shows. A reader that is missing,
// does not start, crashes, is killed, outlives the time limit or answers anything but an answer
// gives a failure that says so; the caller waits no longer than the time limit.
TareFileResult readInSheetReader(const QString &path, TareFileFormat format, const QString &program,
                                 const SheetReaderLimits &limits = {});

// The one way readTareFile() reads a workbook: in the reader beside this program, or in this
// process while isolation is switched off.
TareFileResult readWorkbookIsolated(const QString &path, TareFileFormat format);

// On by default; the fuzz targets switch it off to reach the libraries' faults themselves.
void setIsolatedReading(bool on);
bool isolatedReading();

} // namespace orsa
