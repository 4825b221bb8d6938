#pragma once

// What the compound-document reader and writer and the zip package readers share of libgsf: its
// one-time start, a holder of one GObject reference, a zip package opened from a file and a member
// read whole.

#include <QByteArray>
#include <QString>

#include <glib-object.h>
#include <gsf/gsf-infile.h>

#include <optional>

namespace orsa::gsf {

// Starts libgsf once per process, whichever thread comes first.
void init();

// Owns one GObject reference.
template <typename T> class GRef {
public:
    explicit GRef(T *object) : m_object(object) {}
    ~GRef() {
        if (m_object)
            g_object_unref(m_object);
    }
    GRef(const GRef &) = delete;
    GRef &operator=(const GRef &) = delete;
    T *get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T *m_object;
};

// The zip package of the file at path (.xlsx, .ods); empty when it is none. The package holds its
// own reference to the file.
GRef<GsfInfile> openZipPackage(const QString &path);

// The whole of a package member of at most maxBytes bytes; nothing when it is larger or unreadable.
std::optional<QByteArray> readWholeInput(GsfInput *input, qint64 maxBytes);

} // namespace orsa::gsf
