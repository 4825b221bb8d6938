// Time of one transaction (4-byte request, 10-byte reply) against the simulated sensor, compared
// with the floor that the protocol's fixed timings impose (BenchSupport.h). Prints
// "transaction@BAUD MEASURED FLOOR RATIO" in milliseconds, the median of 60 transactions.

#include "BenchSupport.h"

#include "protocol/Commands.h"
#include "protocol/TDUT.h"
#include "protocol/UDUTCmd.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace {

constexpr int kTransactions = 60;

bool measure(uint32_t baud) {
    orsa::bench::SimLink link;
    if (!link.start({{1, baud}}, baud))
        return false;
    orsa::TDUT sensor(link.link());
    sensor.Address = 1;
    std::vector<double> times;
    for (int i = 0; i < kTransactions; ++i) {
        link.link().TxFrame[2] = orsa::CmdIdentify;
        QElapsedTimer clock;
        clock.start();
        const uint16_t result = orsa::Transact(sensor, 1);
        times.push_back(clock.nsecsElapsed() / 1e6);
        if (result != 10) {
            std::fprintf(stderr, "transaction %d at %u baud gave %u (simulator: %llu frames, %llu replies)\n",
                         i, baud, result, static_cast<unsigned long long>(link.bus().framesSeen()),
                         static_cast<unsigned long long>(link.bus().repliesWritten()));
            return false;
        }
    }
    orsa::bench::Report("transaction@" + std::to_string(baud), orsa::bench::Median(times),
                        orsa::bench::TransactionFloorMs(baud, 4, 10));
    return true;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    bool ok = true;
    for (uint32_t baud : {19200u, 115200u})
        ok = orsa::bench::WithOneRetry("transaction@" + std::to_string(baud),
                                       [baud] { return measure(baud); }) &&
             ok;
    return ok ? 0 : 1;
}
