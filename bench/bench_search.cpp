// Time of the full-range search (addresses 0..254 at all five line speeds: 1275 requests) with no
// sensor on the line, compared with 1275 times the floor of an unanswered request (BenchSupport.h).
//
// The whole range takes about three minutes, so by default a slice of the range (0..36, 185
// requests, at every speed) is timed and scaled to 1275 requests: every request of the search waits
// the same, whatever its address. "--full" times the real thing. Prints
// "search@0..254 MEASURED FLOOR RATIO" in seconds, "(est)" after the name when scaled.
//
// Then, set against that full search ("NAME TIME FULL RATIO"): the same full search with the fast
// exchange on (2 ms turnaround; scaled alike), and the quick search of the whole range with one
// sensor (address 7 at 19200 baud), timed for real, with the protocol's timing and with the fast
// exchange. One answered request among 1275 changes the full search's time by well under a percent.
//
// Last, set against that quick search of one sensor: the quick search of the whole range with three
// sensors at one speed (addresses 7, 9 and 12 at 19200 baud), whose broadcast replies run into each
// other, with the protocol's timing and with the fast exchange.
#include "BenchSupport.h"

#include "protocol/DeviceSearch.h"
#include "protocol/TDUT.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr uint8_t kSliceStop = 36;
constexpr uint8_t kFullStop = 254;
constexpr int kProbeRequestBytes = 4;

constexpr uint8_t kSensorAddress = 7;
constexpr uint32_t kSensorSpeed = 19200;

void useFastExchange(orsa::bench::SimLink &link) {
    orsa::PortAccess &port = link.link().port();
    port.setTiming(port.timing().fast(orsa::kMinTurnaroundMs));
}

// Seconds the full search of 0..stop takes with nothing on the line, scaled to 0..254; -1 when it
// failed.
double timeFullSearch(uint8_t stop, bool fast) {
    orsa::bench::SimLink link;
    if (!link.start({}, 9600))
        return -1;
    if (fast)
        useFastExchange(link);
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
        return -1;
    }
    return seconds * orsa::SearchRequestCount(0, kFullStop) / requests;
}

// Seconds the quick search of 0..254 takes with these sensors on the line; -1 when it failed or did
// not find each of them once.
double timeQuickSearch(const QList<uint8_t> &addresses, bool fast) {
    orsa::bench::SimLink link;
    std::vector<orsa::bench::SimLink::Sensor> sensors;
    for (uint8_t address : addresses)
        sensors.push_back({address, kSensorSpeed});
    if (!link.start(sensors, 9600))
        return -1;
    if (fast)
        useFastExchange(link);
    orsa::TDUT probe(link.link());
    QElapsedTimer clock;
    clock.start();
    const orsa::SearchOutcome outcome =
        orsa::SearchSensors(probe, link.path(), 0, kFullStop, {}, orsa::SearchPace::Quick);
    const double seconds = clock.nsecsElapsed() / 1e9;
    QList<uint8_t> found;
    for (const orsa::SearchResult &result : outcome.results)
        found.append(result.address);
    std::sort(found.begin(), found.end());
    if (found != addresses) {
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
    const std::string range = full ? "@0..254" : "@0..254(est)";

    const double fullSeconds = timeFullSearch(stop, false);
    if (fullSeconds < 0)
        return 1;
    orsa::bench::Report("search" + range, fullSeconds,
                        orsa::SearchRequestCount(0, kFullStop) *
                            orsa::bench::NoReplyFloorMs(kProbeRequestBytes) / 1000.0);
    const double fastSeconds = timeFullSearch(stop, true);
    const QList<uint8_t> one{kSensorAddress};
    const QList<uint8_t> several{kSensorAddress, 9, 12};
    const double quickSeconds = timeQuickSearch(one, false);
    const double quickFastSeconds = timeQuickSearch(one, true);
    const double severalSeconds = timeQuickSearch(several, false);
    const double severalFastSeconds = timeQuickSearch(several, true);
    if (fastSeconds >= 0)
        orsa::bench::Report("search-fast" + range, fastSeconds, fullSeconds);
    if (quickSeconds >= 0)
        orsa::bench::Report("search-quick@0..254", quickSeconds, fullSeconds);
    if (quickFastSeconds >= 0)
        orsa::bench::Report("search-quick-fast@0..254", quickFastSeconds, fullSeconds);
    if (severalSeconds >= 0 && quickSeconds >= 0)
        orsa::bench::Report("search-quick-3at1speed@0..254", severalSeconds, quickSeconds);
    if (severalFastSeconds >= 0 && quickFastSeconds >= 0)
        orsa::bench::Report("search-quick-fast-3at1speed@0..254", severalFastSeconds, quickFastSeconds);
    return fastSeconds >= 0 && quickSeconds >= 0 && quickFastSeconds >= 0 && severalSeconds >= 0 &&
                   severalFastSeconds >= 0
               ? 0
               : 1;
}
