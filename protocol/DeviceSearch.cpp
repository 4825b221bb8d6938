#include "DeviceSearch.h"

#include "protocol/Commands.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"

namespace orsa {

namespace {

constexpr uint32_t kFirstSearchSpeed = 9600;

} // namespace

int SearchRequestCount(uint8_t start, uint8_t stop) {
    return (stop - start) * static_cast<int>(std::size(kSpeeds)) + static_cast<int>(std::size(kSpeeds));
}

SearchOutcome SearchSensors(TDUT &probe, const QString &portName, uint8_t start, uint8_t stop,
                            const SearchHooks &hooks) {
    SearchOutcome outcome;
    SensorLink &link = probe.link();
    const SensorLink::Hold hold(link);
    const SensorLink::Probing probing(link);
    PortAccess &port = link.port();
    if (port.PortOpen())
        port.close232();
    if (port.open232(portName, kFirstSearchSpeed) != 0) {
        if (port.PortOpen())
            port.close232();
        outcome.portFailed = true;
        return outcome;
    }
    for (uint32_t speed : kSpeeds) {
        port.rs232conf(speed);
        for (int address = start; address <= stop; ++address) {
            if (hooks.step)
                hooks.step();
            probe.Address = static_cast<uint8_t>(address);
            if (probe.Identify()) {
                outcome.results.append(SearchResult{link.RxFrame[1], speed});
                if (hooks.found)
                    hooks.found(outcome.results.last(), static_cast<int>(outcome.results.size()));
                if (outcome.results.size() == kMaxSearchResults)
                    return outcome;
            }
            if (hooks.abortRequested && hooks.abortRequested()) {
                outcome.aborted = true;
                return outcome;
            }
        }
    }
    return outcome;
}

} // namespace orsa
