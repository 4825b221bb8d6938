/*
 * Runs gsf_init once; concurrent first callers wait until it finishes.
 */
#include "GsfSupport.h"

#include <gsf/gsf-utils.h>

#include <mutex>

namespace orsa::gsf {

void init() {
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

} // namespace orsa::gsf
