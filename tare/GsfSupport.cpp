/*
 * Opens zip packages and reads their members through libgsf, which openZipPackage starts itself,
 * so its callers need no init() first.
 */
#include "GsfSupport.h"

#include <QFile>

#include <gsf/gsf-infile-zip.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include <mutex>

namespace orsa::gsf {

void init() {
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

GRef<GsfInfile> openZipPackage(const QString &path) {
    init();
    GRef<GsfInput> file(gsf_input_stdio_new(QFile::encodeName(path).constData(), nullptr));
    if (!file)
        return GRef<GsfInfile>(nullptr);
    return GRef<GsfInfile>(gsf_infile_zip_new(file.get(), nullptr));
}

std::optional<QByteArray> readWholeInput(GsfInput *input, qint64 maxBytes) {
    const gsf_off_t size = gsf_input_size(input);
    // Checked before the buffer is allocated, so an oversized member costs no memory.
    if (size < 0 || size > maxBytes)
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    // An empty member skips the read and gives an empty array, not nothing.
    if (size > 0 &&
        !gsf_input_read(input, static_cast<size_t>(size), reinterpret_cast<guint8 *>(bytes.data())))
        return std::nullopt;
    return bytes;
}

} // namespace orsa::gsf
