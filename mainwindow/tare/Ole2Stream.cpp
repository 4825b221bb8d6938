/*
 * Reads one named stream of an OLE2 file into memory through libgsf. Each step needs the object
 * before it, from file to container to stream, and a failure at any of them gives no result. The
 * references are released in reverse order on return.
 */
#include "Ole2Stream.h"

#include <QFile>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include <mutex>

namespace orsa {

namespace {

void initGsf() {
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

// Owns one GObject reference.
template <typename T> class GRef {
public:
    explicit GRef(T *object) : m_object(object) {}
    ~GRef() {
        if (m_object)
            g_object_unref(m_object);
    }
    // A copy would release the same reference twice.
    GRef(const GRef &) = delete;
    GRef &operator=(const GRef &) = delete;
    T *get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T *m_object;
};

} // namespace

std::optional<QByteArray> readOle2Stream(const QString &path, const char *streamName, qint64 maxBytes) {
    initGsf();
    GRef<GsfInput> file(gsf_input_stdio_new(QFile::encodeName(path).constData(), nullptr));
    if (!file)
        return std::nullopt;
    GRef<GsfInfile> document(gsf_infile_msole_new(file.get(), nullptr));
    if (!document)
        return std::nullopt;
    GRef<GsfInput> stream(gsf_infile_child_by_name(document.get(), streamName));
    if (!stream)
        return std::nullopt;
    const gsf_off_t size = gsf_input_size(stream.get());
    // Checked before the buffer is allocated; a stream of exactly maxBytes is accepted.
    if (size < 0 || size > maxBytes)
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    // An empty stream skips the read and gives an empty array, not a failure.
    if (size > 0 &&
        !gsf_input_read(stream.get(), static_cast<size_t>(size), reinterpret_cast<guint8 *>(bytes.data())))
        return std::nullopt;
    return bytes;
}

} // namespace orsa
