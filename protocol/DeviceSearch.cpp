#include "DeviceSearch.h"

#include "codec/Commands.h"
#include "protocol/QuickSearch.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"
#include "serial/NetPortName.h"

#include <algorithm>
#include <vector>

namespace orsa {

namespace {

constexpr int kSpeedCount = static_cast<int>(std::size(kSpeeds));

// Gives the link its first-byte time-out back when the search ends, however it ends.
class ReplyTimeoutKeeper {
public:
    explicit ReplyTimeoutKeeper(PortAccess &port) : m_port(port), m_saved(port.timing().replyTimeoutMs) {}
    ~ReplyTimeoutKeeper() { set(m_saved); }
    ReplyTimeoutKeeper(const ReplyTimeoutKeeper &) = delete;
    ReplyTimeoutKeeper &operator=(const ReplyTimeoutKeeper &) = delete;

    void set(uint16_t timeoutMs) {
        if (m_port.timing().replyTimeoutMs == timeoutMs)
            return;
        LinkTiming timing = m_port.timing();
        timing.replyTimeoutMs = timeoutMs;
        m_port.setTiming(timing);
    }

private:
    PortAccess &m_port;
    const uint16_t m_saved;
};

// One search over the open port; ended is set by the eighth result or an abort.
class Search {
public:
    Search(TDUT &probe, const SearchHooks &hooks) : m_probe(probe), m_hooks(hooks) {}

    SearchOutcome outcome;

    // Asks every address of the range at the port's present speed. A quick pass sets each request's
    // first-byte time-out and learns from the replies; the addresses a late reply may have hidden
    // are asked again at its end, when the line is quiet (a sensor found so comes after those of
    // higher addresses).
    void rangePass(uint32_t speed, uint8_t start, uint8_t stop, QuickSpeedPass *quick = nullptr,
                   ReplyTimeoutKeeper *timeout = nullptr) {
        const qsizetype firstResult = outcome.results.size();
        QList<int> askAgain;
        for (int address = start; address <= stop && !m_ended; ++address) {
            if (quick)
                timeout->set(quick->replyTimeoutMs(address == stop));
            const ReplySeen seen = ask(uint8_t(address));
            if (quick && quick->seen(seen))
                for (int hidden : {address - 1, address})
                    if (hidden >= start && !askAgain.contains(hidden) && !foundSince(firstResult, hidden))
                        askAgain.append(hidden);
            if (seen.valid)
                found(speed);
            checkAbort();
        }
        for (int address : askAgain) {
            if (m_ended)
                break;
            timeout->set(kProtocolReplyTimeoutMs);
            // Beyond the requests the progress counted: it is not told of them.
            if (ask(uint8_t(address), false).valid)
                found(speed);
            checkAbort();
        }
    }

    // The broadcast of a quick search at the port's present speed: what came back.
    ReplySeen broadcast() {
        const ReplySeen seen = ask(kBroadcastAddress);
        checkAbort();
        return seen;
    }

    bool ended() const { return m_ended; }

private:
    ReplySeen ask(uint8_t address, bool counted = true) {
        if (counted && m_hooks.step)
            m_hooks.step();
        m_probe.Address = address;
        const bool valid = m_probe.Identify();
        if (!valid && m_probe.ReplyArrived())
            ++outcome.faultyReplies;
        const int latency = m_probe.link().port().lastReplyLatencyMs();
        return ReplySeen{latency >= 0, valid, std::max(latency, 0)};
    }

    bool foundSince(qsizetype first, int address) const {
        return std::any_of(outcome.results.cbegin() + first, outcome.results.cend(),
                           [address](const SearchResult &result) { return result.address == address; });
    }

    void found(uint32_t speed) {
        outcome.results.append(SearchResult{m_probe.link().reply()[1], speed});
        if (m_hooks.found)
            m_hooks.found(outcome.results.last(), static_cast<int>(outcome.results.size()));
        if (outcome.results.size() == kMaxSearchResults)
            m_ended = true;
    }

    void checkAbort() {
        // Once the search has ended the hook is not asked, so an abort that comes with the eighth
        // result does not mark the outcome as aborted.
        if (m_ended || !m_hooks.abortRequested || !m_hooks.abortRequested())
            return;
        outcome.aborted = true;
        m_ended = true;
    }

    TDUT &m_probe;
    // A reference, so the hooks must outlive the search; SearchSensors keeps them for its whole
    // call.
    const SearchHooks &m_hooks;
    bool m_ended = false;
};

void fullSearch(Search &search, SensorLink &link, const std::vector<uint32_t> &speeds, uint8_t start,
                uint8_t stop) {
    for (uint32_t speed : speeds) {
        if (search.ended())
            return;
        link.setSpeed(speed);
        search.rangePass(speed, start, stop);
    }
}

void quickSearch(Search &search, SensorLink &link, const std::vector<uint32_t> &speeds, uint8_t start,
                 uint8_t stop, const SearchHooks &hooks) {
    PortAccess &port = link.port();
    std::vector<QuickSpeedPass> passes;
    for (uint32_t speed : speeds) {
        if (search.ended())
            return;
        link.setSpeed(speed);
        passes.emplace_back(search.broadcast());
    }
    ReplyTimeoutKeeper timeout(port);
    const int rangeRequests = stop - start + 1;
    for (size_t i = 0; i < passes.size() && !search.ended(); ++i) {
        if (!passes[i].worthSearching()) {
            if (hooks.skipped)
                hooks.skipped(rangeRequests);
            continue;
        }
        link.setSpeed(speeds[i]);
        search.rangePass(speeds[i], start, stop, &passes[i], &timeout);
    }
}

} // namespace

int SearchRequestCount(uint8_t start, uint8_t stop, SearchPace pace, int speedCount) {
    const int full = (stop - start) * speedCount + speedCount;
    const bool broadcastOnly = start == kBroadcastAddress && stop == kBroadcastAddress;
    return pace == SearchPace::Quick && !broadcastOnly ? full + speedCount : full;
}

int SearchSpeedCount(const QString &portName) {
    return PortSpeedIsFixed(portName) ? 1 : kSpeedCount;
}

SearchOutcome SearchSensors(TDUT &probe, const QString &portName, uint8_t start, uint8_t stop,
                            const SearchHooks &hooks, SearchPace pace, uint32_t givenSpeed) {
    SensorLink &link = probe.link();
    const SensorLink::Hold hold(link);
    const SensorLink::Probing probing(link);
    PortAccess &port = link.port();
    if (port.isOpen())
        port.close();
    // A port whose line speed is the server's is searched at the speed given only: asking the others
    // would send the same requests at that one speed five times over.
    std::vector<uint32_t> speeds(std::begin(kSpeeds), std::end(kSpeeds));
    if (PortSpeedIsFixed(portName))
        speeds = {givenSpeed};
    link.clearSeen();
    if (link.open(portName, speeds.front()) != 0) {
        if (port.isOpen())
            port.close();
        SearchOutcome failed;
        failed.portFailed = true;
        return failed;
    }
    Search search(probe, hooks);
    const bool broadcastOnly = start == kBroadcastAddress && stop == kBroadcastAddress;
    if (pace == SearchPace::Quick && !broadcastOnly)
        quickSearch(search, link, speeds, start, stop, hooks);
    else
        fullSearch(search, link, speeds, start, stop);
    return search.outcome;
}

} // namespace orsa
