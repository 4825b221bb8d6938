// Time of one transaction (4-byte request, 10-byte reply) against the simulated sensor, compared
// with the floor that the protocol's fixed timings impose: the wire time of both frames, the pause
// after the write, 20 ms of quiet that end the reply, the 15 ms pause after the read, and the
// sensor's own reply delay. Prints "transaction@BAUD MEASURED FLOOR RATIO" in milliseconds.

#include "protocol/Commands.h"
#include "protocol/TDUT.h"
#include "protocol/UDUTCmd.h"
#include "serial/URS232.h"
#include "sim/PtyBus.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTransactions = 60;
constexpr int kReplyDelayMs = 5;
constexpr int kBitsPerByte = 10;
constexpr double kQuietMs = 20.0;
constexpr double kPauseAfterReadMs = 15.0;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double floorMs(uint32_t baud, int requestBytes, int replyBytes) {
    const double wireMs = 1000.0 * kBitsPerByte * (requestBytes + replyBytes) / baud;
    const double writePauseMs = requestBytes / 10;
    return wireMs + writePauseMs + kQuietMs + kPauseAfterReadMs + kReplyDelayMs;
}

bool measure(uint32_t baud) {
    orsa::sim::PtyBus::Options options;
    options.replyDelayMs = kReplyDelayMs;
    orsa::sim::PtyBus bus(options);
    orsa::sim::SensorConfig config;
    config.address = 1;
    config.baud = baud;
    bus.addSensor(orsa::sim::SensorModel(config));
    std::string error;
    if (!bus.start(&error)) {
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
        return false;
    }
    if (orsa::open232(QString::fromStdString(bus.slavePath()), baud) != 0) {
        std::fprintf(stderr, "cannot open %s\n", bus.slavePath().c_str());
        return false;
    }
    orsa::TDUT sensor;
    sensor.Address = 1;
    std::vector<double> times;
    for (int i = 0; i < kTransactions; ++i) {
        orsa::TxFrame[2] = orsa::CmdIdentify;
        QElapsedTimer clock;
        clock.start();
        const uint16_t result = orsa::Transact(sensor, 1);
        times.push_back(clock.nsecsElapsed() / 1e6);
        if (result != 10) {
            std::fprintf(stderr, "transaction %d at %u baud gave %u\n", i, baud, result);
            orsa::close232();
            return false;
        }
    }
    orsa::close232();
    const double measured = median(times);
    const double floor = floorMs(baud, 4, 10);
    std::printf("transaction@%u %.2f %.2f %.3f\n", baud, measured, floor, measured / floor);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    bool ok = true;
    for (uint32_t baud : {19200u, 115200u})
        ok = measure(baud) && ok;
    return ok ? 0 : 1;
}
