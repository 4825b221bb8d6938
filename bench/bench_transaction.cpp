// Time of one transaction (4-byte request, 10-byte reply) against the simulated sensor, the median of
// 60 transactions in milliseconds. On the protocol's timing it is compared with the floor that the
// fixed waits impose (BenchSupport.h): "transaction@BAUD MEASURED FLOOR RATIO". With the fast
// exchange and a 2 ms turnaround it is compared with the wire limit, the request's and the reply's
// time on the line plus the sensor's reply delay: "transaction-fast@BAUD MEASURED WIRE RATIO".

#include "BenchSupport.h"

#include "codec/Commands.h"
#include "protocol/TDUT.h"
#include "protocol/UDUTCmd.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace {

constexpr int kTransactions = 60;

std::string name(uint32_t baud, bool fast) {
    return std::string(fast ? "transaction-fast@" : "transaction@") + std::to_string(baud);
}

bool measure(uint32_t baud, bool fast) {
    orsa::bench::SimLink link;
    if (!link.start({{1, baud}}, baud))
        return false;
    orsa::PortAccess &port = link.link().port();
    if (fast)
        port.setTiming(port.timing().fast(orsa::kMinTurnaroundMs));
    orsa::TDUT sensor(link.link());
    sensor.Address = 1;
    std::vector<double> times;
    for (int i = 0; i < kTransactions; ++i) {
        link.link().request()[0] = orsa::CmdIdentify;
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
    if (port.timing().fastReply != fast) {
        std::fprintf(stderr, "%s fell back to the protocol's timing\n", name(baud, fast).c_str());
        return false;
    }
    const double wire =
        orsa::bench::WireMs(4, baud) + orsa::bench::kReplyDelayMs + orsa::bench::WireMs(10, baud);
    orsa::bench::Report(name(baud, fast), orsa::bench::Median(times),
                        fast ? wire : orsa::bench::TransactionFloorMs(baud, 4, 10));
    return true;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    bool ok = true;
    for (bool fast : {false, true})
        for (uint32_t baud : {19200u, 115200u})
            ok = orsa::bench::WithOneRetry(name(baud, fast), [baud, fast] { return measure(baud, fast); }) &&
                 ok;
    return ok ? 0 : 1;
}
