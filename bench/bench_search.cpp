// Time of the full-range search (addresses 0..254 at all five line speeds: 1275 requests) with no
// sensor on the line, compared with 1275 times the floor of an unanswered request (BenchSupport.h).
//
// The whole range takes about three minutes, so by default a slice of the range (0..36, 185
// requests, at every speed) is timed and scaled to 1275 requests: every request of the search waits
// the same, whatever its address. "--full" times the real thing. Prints
// "search@0..254 MEASURED FLOOR RATIO" in seconds, "(est)" after the name when scaled.
//
// Then the quick search of the whole range 0..254 with one sensor (address 7 at 19200 baud) is timed
// for real and set against the full search: "search-quick@0..254 QUICK FULL RATIO", the full search's
// time being the one above (one answered request among 1275 changes it by well under a percent).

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

constexpr uint8_t kSensorAddress = 7;
constexpr uint32_t kSensorSpeed = 19200;

// Seconds the quick search of 0..254 takes with one sensor on the line; -1 when it failed.
double timeQuickSearch() {
    orsa::bench::SimLink link;
    if (!link.start({{kSensorAddress, kSensorSpeed}}, 9600))
        return -1;
    orsa::TDUT probe(link.link());
    QElapsedTimer clock;
    clock.start();
    const orsa::SearchOutcome outcome =
        orsa::SearchSensors(probe, link.path(), 0, kFullStop, {}, orsa::SearchPace::Quick);
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (outcome.results.size() != 1 || outcome.results.first().address != kSensorAddress) {
        std::fprintf(stderr, "quick search failed: %lld found\n",
                     static_cast<long long>(outcome.results.size()));
        return -1;
    }
    return seconds;
}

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
    const double fullSeconds = seconds * scale;
    orsa::bench::Report(full ? "search@0..254" : "search@0..254(est)", fullSeconds,
                        fullRequests * orsa::bench::NoReplyFloorMs(kProbeRequestBytes) / 1000.0);
    link.stop();
    const double quickSeconds = timeQuickSearch();
    if (quickSeconds < 0)
        return 1;
    orsa::bench::Report("search-quick@0..254", quickSeconds, fullSeconds);
    return 0;
}
