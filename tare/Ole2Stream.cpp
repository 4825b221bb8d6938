/*
 * Opens the file, its container and the named child in turn, each held by a GRef, and copies the
 * stream out whole or returns nothing.
 */
#include "Ole2Stream.h"

#include "GsfSupport.h"

#include <QFile>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>

namespace orsa {

std::optional<QByteArray> readOle2Stream(const QString &path, const char *streamName, qint64 maxBytes) {
    gsf::init();
    gsf::GRef<GsfInput> file(gsf_input_stdio_new(QFile::encodeName(path).constData(), nullptr));
    if (!file)
        return std::nullopt;
    gsf::GRef<GsfInfile> document(gsf_infile_msole_new(file.get(), nullptr));
    if (!document)
        return std::nullopt;
    gsf::GRef<GsfInput> stream(gsf_infile_child_by_name(document.get(), streamName));
    if (!stream)
        return std::nullopt;
    const gsf_off_t size = gsf_input_size(stream.get());
    // Checked before the buffer is allocated, so a stream above maxBytes costs no memory.
    if (size < 0 || size > maxBytes)
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    // An empty stream skips the read and gives an empty array, which is distinct from nullopt.
    if (size > 0 &&
        !gsf_input_read(stream.get(), static_cast<size_t>(size), reinterpret_cast<guint8 *>(bytes.data())))
        return std::nullopt;
    return bytes;
}

} // namespace orsa
