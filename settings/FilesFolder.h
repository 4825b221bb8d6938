#pragma once

// Where the program keeps the files it opens by bare name: "Form.ini", the tare log "OrsaLOG.txt",
// and where the data log is offered first. That is the working directory; a Start-menu entry starts
// the program in its own folder, so they lie beside it. Where nobody but an administrator may write
// (the program installed under "Program Files" and started there), the files go to the user's own
// application data folder instead (%APPDATA%\ORSA Configurator on Windows, ~/.local/share/
// orsa-configurator elsewhere), the same for the window and orsa-cli. A "Form.ini" beside the program
// (a site's settings) is copied there the first time, so that it still counts.

#include <QString>

namespace orsa {

// True when a new file can be made in `dir` (tried, not guessed from attributes: on Windows a folder
// under Program Files carries no read-only mark, yet refuses a user's file).
bool FolderTakesNewFiles(const QString &dir);

// The user's own folder for the files, which FilesPath falls back to; not made here.
QString UserFilesFolder();

// The decision: an empty string (the names stay bare, relative to the working directory) when the
// working directory takes new files, else `fallbackDir`, made if missing and given the working
// directory's "Form.ini" if it has none. A fallback that cannot be made leaves the working directory
// (reading still works there; writing then reports its own error).
QString ChooseFilesFolder(const QString &workingDir, bool workingWritable, const QString &fallbackDir);

// Where the file `name` is kept: `name` itself in a writable working directory, else the path in
// UserFilesFolder(). Decided once per working directory.
QString FilesPath(const QString &name);
// The folder FilesPath puts files in, as an absolute path.
QString FilesFolder();

} // namespace orsa
