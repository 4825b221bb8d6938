#include "ScratchFile.h"

#include "FuzzBytes.h"

#include <QFile>
#include <QTemporaryDir>

namespace orsa::fuzz {

namespace {

const QString &scratchDir() {
    // Static, so all inputs of a run share one folder, which QTemporaryDir removes at normal exit.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/orsa-fuzz-XXXXXX"));
    if (!dir.isValid())
        Violated("no temporary folder for the input files");
    static const QString path = dir.path();
    return path;
}

} // namespace

ScratchFile::ScratchFile(const uint8_t *data, std::size_t size, const QString &suffix, const QString &stem) {
    static quint64 run = 0;
    // Counted up before use, so the first file with the default stem is input1 plus the suffix.
    // The local QFile closes when the constructor ends, which flushes the data before anyone opens
    // the path.
    m_path = scratchDir() + QLatin1Char('/') + stem + QString::number(++run) + suffix;
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size)) !=
            static_cast<qint64>(size))
        Violated("cannot write the input file");
}

ScratchFile::~ScratchFile() {
    QFile::remove(m_path);
}

} // namespace orsa::fuzz
