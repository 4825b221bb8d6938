/*
 * Names the broken condition on stderr, then aborts the process.
 */
#include "FuzzBytes.h"

#include <cstdio>
#include <cstdlib>

namespace orsa::fuzz {

void Violated(const char *what) {
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}

} // namespace orsa::fuzz
