// Time of a whole firmware update of the largest image (637 data blocks) against the simulated
// bootloader, compared with its floor: the start request, the 250 ms settle pause, every block
// request (70 bytes) with its 5-byte reply, and the finish request, each at the floor of an
// answered transaction (BenchSupport.h). Prints "firmware@BAUD MEASURED FLOOR RATIO" in seconds.
// With the fast exchange and a 2 ms turnaround it is compared with the wire limit instead: every
// request and reply on the line, the sensor's reply delay each time, and the settle pause, which the
// bootloader needs either way: "firmware-fast@BAUD MEASURED WIRE RATIO".

#include "BenchSupport.h"

#include "codec/FirmwareFile.h"
#include "protocol/FirmwareUpdate.h"
#include "protocol/TDUT.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int kFileBlocks = orsa::kFirmwareMaxBlocks; // 637 data blocks and the trailer
// Frame lengths on the line: prefix, address, command, payload, checksum.
constexpr int kReplyBytes = 5;
constexpr int kStartRequestBytes = 3 + 1;
constexpr int kBlockRequestBytes = 3 + 2 + orsa::kFirmwareBlockSize + 1;
constexpr int kFinishRequestBytes = 3 + 1 + 1;

double floorSeconds(uint32_t baud, int dataBlocks) {
    using orsa::bench::TransactionFloorMs;
    const double ms = TransactionFloorMs(baud, kStartRequestBytes, kReplyBytes) +
                      orsa::LinkTiming{}.bootSettleMs +
                      dataBlocks * TransactionFloorMs(baud, kBlockRequestBytes, kReplyBytes) +
                      TransactionFloorMs(baud, kFinishRequestBytes, kReplyBytes);
    return ms / 1000.0;
}

double wireSeconds(uint32_t baud, int dataBlocks) {
    using orsa::bench::WireMs;
    const auto exchange = [baud](int requestBytes) {
        return WireMs(requestBytes, baud) + orsa::bench::kReplyDelayMs + WireMs(kReplyBytes, baud);
    };
    const double ms = exchange(kStartRequestBytes) + orsa::LinkTiming{}.bootSettleMs +
                      dataBlocks * exchange(kBlockRequestBytes) + exchange(kFinishRequestBytes);
    return ms / 1000.0;
}

std::string name(uint32_t baud, bool fast) {
    return std::string(fast ? "firmware-fast@" : "firmware@") + std::to_string(baud);
}

bool measure(uint32_t baud, bool fast, const orsa::FirmwareImage &image) {
    orsa::bench::SimLink link;
    if (!link.start({{1, baud, true}}, baud))
        return false;
    orsa::PortAccess &port = link.link().port();
    if (fast)
        port.setTiming(port.timing().fast(orsa::kMinTurnaroundMs));
    orsa::TDUT sensor(link.link());
    sensor.Address = 1;
    QElapsedTimer clock;
    clock.start();
    const orsa::FirmwareUpdateOutcome outcome = orsa::UpdateFirmware(sensor, image);
    const double seconds = clock.nsecsElapsed() / 1e9;
    std::size_t received = 0;
    link.bus().withSensor(1, [&](orsa::sim::SensorModel &s) { received = s.state().boot.blocksReceived; });
    if (outcome.result != orsa::FirmwareUpdateResult::Done || received != std::size_t(image.dataBlocks)) {
        std::fprintf(
            stderr,
            "firmware update at %u baud failed (%zu blocks taken; simulator: %llu frames, %llu replies)\n",
            baud, received, static_cast<unsigned long long>(link.bus().framesSeen()),
            static_cast<unsigned long long>(link.bus().repliesWritten()));
        return false;
    }
    if (port.timing().fastReply != fast) {
        std::fprintf(stderr, "%s fell back to the protocol's timing\n", name(baud, fast).c_str());
        return false;
    }
    orsa::bench::Report(name(baud, fast), seconds,
                        fast ? wireSeconds(baud, image.dataBlocks) : floorSeconds(baud, image.dataBlocks));
    return true;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const auto load = orsa::LoadFirmwareFile(orsa::bench::FirmwareFileBytes(kFileBlocks));
    if (!load.ok) {
        std::fprintf(stderr, "the generated firmware file does not load\n");
        return 1;
    }
    bool ok = true;
    for (bool fast : {false, true})
        for (uint32_t baud : {19200u, 115200u})
            ok = orsa::bench::WithOneRetry(name(baud, fast),
                                           [&] { return measure(baud, fast, load.value); }) &&
                 ok;
    return ok ? 0 : 1;
}
