#pragma once

// What the compound-document reader and writer share of libgsf: its one-time start and a holder
// of one GObject reference.

#include <glib-object.h>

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

} // namespace orsa::gsf
