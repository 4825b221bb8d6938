#pragma once

// The libraries under test read files by name, so each input is written to a file of its own in a
// private temporary folder and removed after the run. Every file gets a new name: QSettings keeps
// parsed files by name and would not always notice a rewrite within the same millisecond.

#include <QString>

#include <cstddef>
#include <cstdint>

namespace orsa::fuzz {

class ScratchFile {
public:
    // suffix such as ".xls"; stem is the file name before the run number.
    ScratchFile(const uint8_t *data, std::size_t size, const QString &suffix,
                const QString &stem = QStringLiteral("input"));
    ~ScratchFile();
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;

    const QString &path() const { return m_path; }

private:
    QString m_path;
};

} // namespace orsa::fuzz
