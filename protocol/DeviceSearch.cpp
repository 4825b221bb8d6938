#include "DeviceSearch.h"

#include "protocol/Commands.h"
#include "protocol/TDUT.h"
#include "protocol/UDUTCmd.h"
#include "serial/URS232.h"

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
    if (PortOpen)
        close232();
    if (open232(portName, kFirstSearchSpeed) != 0) {
        if (PortOpen)
            close232();
        outcome.portFailed = true;
        return outcome;
    }
    for (uint32_t speed : kSpeeds) {
        rs232conf(speed);
        for (int address = start; address <= stop; ++address) {
            if (hooks.step)
                hooks.step();
            probe.Address = static_cast<uint8_t>(address);
            if (probe.Identify()) {
                outcome.results.append(SearchResult{RxFrame[1], speed});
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
