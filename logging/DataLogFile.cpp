#include "DataLogFile.h"

#include "files/TextLines.h"

namespace orsa {

Outcome TDataLogFile::open(const QString &path) {
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append))
        return Outcome::failure(file->errorString());
    close();
    m_file = std::move(file);
    return Outcome::success();
}

Outcome TDataLogFile::writeLine(const QString &line) {
    if (!isOpen()) // no file chosen: the callers log only to an open one and have nothing to tell
        return Outcome::failure(QString());
    const QByteArray bytes = CrLfLines({line});
    if (m_file->write(bytes) != bytes.size() || !m_file->flush())
        return Outcome::failure(m_file->errorString());
    return Outcome::success();
}

void TDataLogFile::close() {
    if (m_file)
        m_file->close();
    m_file.reset();
}

} // namespace orsa
