// Time of the full-range search (addresses 0..254 at all five line speeds: 1275 requests) with no
// sensor on the line, compared with 1275 times the floor of an unanswered request (BenchSupport.h).
//
// The whole range takes about three minutes, so by default a slice of the range (0..36, 185
// requests, at every speed) is timed and scaled to 1275 requests: every request of the search waits
// the same, whatever its address. "--full" times the real thing. Prints
// "search@0..254 MEASURED FLOOR RATIO" in seconds, "(est)" after the name when scaled.

#include "BenchSupport.h"

#include "protocol/DeviceSearch.h"
#include "protocol/TDUT.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>

namespace {

constexpr uint8_t kSliceStop = 36;
constexpr uint8_t kFullStop = 254;
constexpr int kProbeRequestBytes = 4;

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const bool full = argc > 1 && std::strcmp(argv[1], "--full") == 0;
    const uint8_t stop = full ? kFullStop : kSliceStop;

    orsa::bench::SimLink link;
    if (!link.start({}, 9600))
        return 1;
    orsa::TDUT probe(link.link());
    int requests = 0;
    orsa::SearchHooks hooks;
    hooks.step = [&requests] { ++requests; };
    QElapsedTimer clock;
    clock.start();
    const orsa::SearchOutcome outcome = orsa::SearchSensors(probe, link.path(), 0, stop, hooks);
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (outcome.portFailed || !outcome.results.isEmpty() || requests != orsa::SearchRequestCount(0, stop)) {
        std::fprintf(stderr, "search failed: %d requests, %lld found\n", requests,
                     static_cast<long long>(outcome.results.size()));
        return 1;
    }
    const int fullRequests = orsa::SearchRequestCount(0, kFullStop);
    const double scale = static_cast<double>(fullRequests) / requests;
    orsa::bench::Report(full ? "search@0..254" : "search@0..254(est)", seconds * scale,
                        fullRequests * orsa::bench::NoReplyFloorMs(kProbeRequestBytes) / 1000.0);
    return 0;
}
