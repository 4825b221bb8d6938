// Success rate of the long transfers over a line that spoils replies: the change-log load of 256
// records and the firmware update of the largest image (637 data blocks), against the simulated bus
// with 1 in 50 and 1 in 20 replies given a bad checksum (each run its own seed), with the protocol's
// timing and the fast exchange. Prints "NAME SUCCEEDED RUNS RATE" per case, and what the runs cost
// in repeats. A rate, not a time: nothing here is timed.
//   bench-line-faults [runs-per-case]   (default 5)

#include "BenchSupport.h"

#include "codec/FirmwareFile.h"
#include "protocol/ChangeLogLoad.h"
#include "protocol/FirmwareUpdate.h"
#include "protocol/TDUT.h"
#include "serial/PortLog.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>

namespace {

constexpr uint32_t kBaud = 115200;
constexpr int kLogRecords = 256;

enum class Transfer { Log, Firmware };

struct Run {
    bool done = false;
    int repeats = 0; // port-log lines of repeats and resends
    int restarts = 0;
};

Run runOnce(Transfer transfer, int oneIn, uint32_t seed, bool fast, const orsa::FirmwareImage &image) {
    Run run;
    orsa::bench::SimLink link;
    if (!link.start({{1, kBaud, transfer == Transfer::Firmware}}, kBaud))
        return run;
    link.bus().withSensor(1, [](orsa::sim::SensorModel &s) {
        orsa::sim::SensorState &state = s.state();
        for (int i = 0; i < kLogRecords; ++i)
            state.log[std::size_t(i)] =
                orsa::sim::LogRecord{23, 5, 17, 10, 20, 30, 0xA1, 0xB2, 0xC3, 0xD4, 12, 1};
        state.changeCount = kLogRecords;
    });
    orsa::PortAccess &port = link.link().port();
    if (fast)
        port.setTiming(port.timing().fast(orsa::kMinTurnaroundMs));
    QObject::connect(&port.log(), &orsa::PortLog::line, [&run](const QString &line) {
        if (line.contains(QStringLiteral("повтор")) || line.contains(QStringLiteral("отправлен снова")))
            ++run.repeats;
        if (line.contains(QStringLiteral("начато снова")))
            ++run.restarts;
    });
    orsa::sim::FaultSpec fault;
    fault.kind = orsa::sim::FaultKind::BadChecksum;
    fault.oneIn = oneIn;
    fault.seed = seed;
    link.bus().setFault(fault);
    orsa::TDUT sensor(link.link());
    sensor.Address = 1;
    if (transfer == Transfer::Log) {
        int lines = 0;
        const orsa::SensorOutcome outcome = orsa::LoadChangeLog(sensor, [&](const QString &) { ++lines; });
        run.done = outcome == orsa::SensorOutcome::Done && lines > kLogRecords;
    } else {
        const orsa::FirmwareUpdateOutcome outcome = orsa::UpdateFirmware(sensor, image);
        bool complete = false;
        link.bus().withSensor(1, [&](orsa::sim::SensorModel &s) {
            const orsa::sim::SensorState &state = s.state();
            complete = state.boot.imageComplete &&
                       QByteArray(reinterpret_cast<const char *>(state.boot.image.data()),
                                  qsizetype(state.boot.image.size())) == image.data;
        });
        run.done = outcome.result == orsa::FirmwareUpdateResult::Done && complete;
    }
    return run;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const auto load = orsa::LoadFirmwareFile(orsa::bench::FirmwareFileBytes(orsa::kFirmwareMaxBlocks));
    if (!load.ok) {
        std::fprintf(stderr, "the generated firmware file does not load\n");
        return 1;
    }
    std::printf("%-28s %9s %5s %6s %12s %9s\n", "case", "succeeded", "runs", "rate", "repeats/run",
                "restarts");
    for (const Transfer transfer : {Transfer::Log, Transfer::Firmware})
        for (const int oneIn : {50, 20})
            for (const bool fast : {false, true}) {
                int succeeded = 0, repeats = 0, restarts = 0;
                for (int i = 0; i < runs; ++i) {
                    const Run run = runOnce(transfer, oneIn, uint32_t(1000 + i), fast, load.value);
                    succeeded += run.done ? 1 : 0;
                    repeats += run.repeats;
                    restarts += run.restarts;
                }
                const std::string name = std::string(transfer == Transfer::Log ? "log-256" : "firmware-637") +
                                         "@1in" + std::to_string(oneIn) + (fast ? "-fast" : "");
                std::printf("%-28s %9d %5d %5.0f%% %12.1f %9d\n", name.c_str(), succeeded, runs,
                            100.0 * succeeded / runs, double(repeats) / runs, restarts);
                std::fflush(stdout);
            }
    return 0;
}
