#include "DataLogFile.h"

#include "files/TextLines.h"

namespace orsa {

bool TDataLogFile::open(const QString &path) {
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    close();
    m_file = std::move(file);
    return true;
}

bool TDataLogFile::writeLine(const QString &line) {
    if (!isOpen())
        return false;
    const QByteArray bytes = CrLfLines({line});
    return m_file->write(bytes) == bytes.size() && m_file->flush();
}

void TDataLogFile::close() {
    if (m_file)
        m_file->close();
    m_file.reset();
}

} // namespace orsa
