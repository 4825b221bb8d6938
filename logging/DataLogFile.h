#pragma once

// The file of single-sensor data logging: opened once when the user chooses it, appended to line by
// line, closed when the program ends.

#include "files/Outcome.h"

#include <QFile>
#include <QString>

#include <memory>

namespace orsa {

class TDataLogFile {
public:
    // Binds the file at path: appended to when it exists, created when it does not. The file bound
    // before is closed once the new one is open; when the new one cannot be opened, the system's
    // reason, and the file bound before stays as it was.
    Outcome open(const QString &path);
    bool isOpen() const { return m_file && m_file->isOpen(); }
    QString path() const { return m_file ? m_file->fileName() : QString(); }
    // One line with CR LF, handed to the system at once so that a crash loses nothing written.
    Outcome writeLine(const QString &line);
    void close();

private:
    std::unique_ptr<QFile> m_file;
};

} // namespace orsa
