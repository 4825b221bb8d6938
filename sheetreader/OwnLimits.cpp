#include "OwnLimits.h"

#if defined(Q_OS_WIN)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#elif defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif

#include <cstdio>

namespace orsa {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

constexpr quint64 kMebibyte = 1024 * 1024;

#if defined(Q_OS_WIN)

// A job object caps the memory its processes commit; the reader puts itself into one of its own.
// The handle stays open for the life of the process: the job ends with it.
bool limitSystemMemory(quint64 bytes) {
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job)
        return false;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY;
    limits.ProcessMemoryLimit = SIZE_T(bytes);
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits) ||
        !AssignProcessToJobObject(job, GetCurrentProcess())) {
        CloseHandle(job);
        return false;
    }
    return true;
}

#elif defined(Q_OS_UNIX)

// The address space, not the resident size: Linux enforces no limit on the latter, and every
// allocation a library makes needs the former first.
bool limitSystemMemory(quint64 bytes) {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    // Only ever lowered: an unprivileged process may not raise its hard limit.
    const rlim_t wanted = rlim_t(bytes);
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted)
        return true;
    limit.rlim_cur = wanted;
    limit.rlim_max = wanted;
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

#else

bool limitSystemMemory(quint64) {
    return false;
}

#endif

} // namespace

bool limitOwnMemory(int mib) {
    if (mib <= 0 || kAddressSanitizer)
        return false;
    return limitSystemMemory(quint64(mib) * kMebibyte);
}

void useBinaryStandardOutput() {
#if defined(Q_OS_WIN)
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

} // namespace orsa
