#include "FirmwareUpdate.h"

#include "codec/Commands.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace orsa {

namespace {

bool accepted(const TDUT &sensor, std::size_t n) {
    SensorLink &link = sensor.link();
    return link.Transact(sensor.Address, n) == 5 && link.RxFrame[3] == 0;
}

// Waits while the window keeps working, as the serial calls do.
void settle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QThread::msleep(10);
        QCoreApplication::processEvents();
    }
}

} // namespace

bool BootStart(const TDUT &sensor) {
    uint8_t *frame = sensor.link().TxFrame;
    frame[2] = CmdBootStart;
    return accepted(sensor, 1);
}

bool BootBlock(const TDUT &sensor, int number, QByteArrayView block) {
    uint8_t *frame = sensor.link().TxFrame;
    frame[2] = CmdBootBlock;
    frame[3] = static_cast<uint8_t>(number);
    frame[4] = static_cast<uint8_t>(number >> 8);
    std::copy(block.begin(), block.begin() + kFirmwareBlockSize, frame + 5);
    return accepted(sensor, 3 + kFirmwareBlockSize);
}

bool BootFinish(const TDUT &sensor) {
    uint8_t *frame = sensor.link().TxFrame;
    frame[2] = CmdBootFinish;
    frame[3] = 0;
    return accepted(sensor, 2);
}

FirmwareUpdateOutcome UpdateFirmware(const TDUT &sensor, const FirmwareImage &image,
                                     const std::function<void(int, int)> &progress,
                                     const std::function<void(int)> &transferStarts) {
    const SensorLink::Hold hold(sensor.link());
    bool started = false;
    {
        // A sensor is silent while it restarts into its bootloader: that is what the attempts wait
        // out, not a fast exchange that failed, so the link neither falls back nor says so.
        const SensorLink::Probing probing(sensor.link());
        for (int attempt = 0; attempt < kBootStartAttempts && !started; ++attempt)
            started = BootStart(sensor);
    }
    if (!started)
        return {FirmwareUpdateResult::NoBootloader, -1};
    settle(sensor.link().port().timing().bootSettleMs);
    if (transferStarts)
        transferStarts(image.dataBlocks);
    for (int i = 0; i < image.dataBlocks; ++i) {
        if (!BootBlock(sensor, i, image.block(i)))
            return {FirmwareUpdateResult::BlockFailed, i};
        if (progress)
            progress(i + 1, image.dataBlocks);
    }
    if (!BootFinish(sensor))
        return {FirmwareUpdateResult::FinishFailed, -1};
    return {};
}

} // namespace orsa
