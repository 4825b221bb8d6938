// Several ports at once: a firmware update of the largest image (637 data blocks) on four ports in
// parallel, each on a thread and a link of its own with its own simulated bus, against the same
// update on one port. The links share nothing, so four take about as long as one. Prints
// "firmware-4-ports@BAUD MEASURED ONE-PORT RATIO" in seconds; the target ratio is at most 1.2.

#include "BenchSupport.h"

#include "codec/FirmwareFile.h"
#include "protocol/FirmwareUpdate.h"
#include "protocol/TDUT.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kBaud = 115200;
constexpr int kPorts = 4;

// One port's whole update, on the calling thread; false (with a message) when it did not complete.
bool updateOnePort(const orsa::FirmwareImage &image) {
    orsa::bench::SimLink link;
    if (!link.start({{1, kBaud, true}}, kBaud))
        return false;
    orsa::TDUT sensor(link.link());
    sensor.Address = 1;
    const orsa::FirmwareUpdateOutcome outcome = orsa::UpdateFirmware(sensor, image);
    std::size_t received = 0;
    link.bus().withSensor(1, [&](orsa::sim::SensorModel &s) { received = s.state().boot.blocksReceived; });
    if (outcome.result != orsa::FirmwareUpdateResult::Done || received != std::size_t(image.dataBlocks)) {
        std::fprintf(stderr, "firmware update on %s failed (%zu blocks taken)\n", qPrintable(link.path()),
                     received);
        return false;
    }
    return true;
}

// Seconds for the update on `ports` ports at once; negative when one failed.
double timeParallelUpdates(int ports, const orsa::FirmwareImage &image) {
    std::atomic<int> failures{0};
    std::vector<std::unique_ptr<QThread>> threads;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < ports; ++i) {
        threads.emplace_back(QThread::create([&] {
            if (!updateOnePort(image))
                ++failures;
        }));
        threads.back()->start();
    }
    for (const auto &thread : threads)
        thread->wait();
    const double seconds = clock.nsecsElapsed() / 1e9;
    return failures == 0 ? seconds : -1;
}

bool measure(const orsa::FirmwareImage &image) {
    const double one = timeParallelUpdates(1, image);
    const double four = one < 0 ? -1 : timeParallelUpdates(kPorts, image);
    if (four < 0)
        return false;
    orsa::bench::Report("firmware-" + std::to_string(kPorts) + "-ports@" + std::to_string(kBaud), four, one);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const auto load = orsa::LoadFirmwareFile(orsa::bench::FirmwareFileBytes(orsa::kFirmwareMaxBlocks));
    if (!load.ok) {
        std::fprintf(stderr, "the generated firmware file does not load\n");
        return 1;
    }
    return orsa::bench::WithOneRetry("firmware on several ports", [&] { return measure(load.value); }) ? 0
                                                                                                       : 1;
}
