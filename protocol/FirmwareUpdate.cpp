#include "FirmwareUpdate.h"

#include "protocol/Commands.h"
#include "protocol/UDUTCmd.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace orsa {

namespace {

bool accepted(uint16_t result) {
    return result == 5 && RxFrame[3] == 0;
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
    TxFrame[2] = CmdBootStart;
    return accepted(Transact(sensor, 1));
}

bool BootBlock(const TDUT &sensor, int number, QByteArrayView block) {
    TxFrame[2] = CmdBootBlock;
    TxFrame[3] = static_cast<uint8_t>(number);
    TxFrame[4] = static_cast<uint8_t>(number >> 8);
    std::copy(block.begin(), block.begin() + kFirmwareBlockSize, TxFrame + 5);
    return accepted(Transact(sensor, 3 + kFirmwareBlockSize));
}

bool BootFinish(const TDUT &sensor) {
    TxFrame[2] = CmdBootFinish;
    TxFrame[3] = 0;
    return accepted(Transact(sensor, 2));
}

FirmwareUpdateOutcome UpdateFirmware(const TDUT &sensor, const FirmwareImage &image,
                                     const std::function<void(int, int)> &progress,
                                     const std::function<void(int)> &transferStarts) {
    bool started = false;
    for (int attempt = 0; attempt < kBootStartAttempts && !started; ++attempt)
        started = BootStart(sensor);
    if (!started)
        return {FirmwareUpdateResult::NoBootloader, -1};
    settle(kBootSettleMs);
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
