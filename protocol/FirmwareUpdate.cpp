#include "FirmwareUpdate.h"

#include "codec/Commands.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace orsa {

namespace {

// What became of one bootloader request.
enum class Ack {
    Accepted,
    Refused, // a valid reply that is not the acceptance, or a port failure: nothing to mend
    Lost,    // no reply, or one a line fault spoilt: the request may or may not have arrived
};

Ack acknowledgement(const TDUT &sensor, std::size_t n) {
    SensorLink &link = sensor.link();
    const uint16_t result = link.Transact(sensor.Address, n);
    if (result == 5)
        return link.reply()[3] == 0 ? Ack::Accepted : Ack::Refused;
    return SensorLink::LostOrSpoilt(result) ? Ack::Lost : Ack::Refused;
}

void logLine(const TDUT &sensor, const QString &text) {
    sensor.link().port().log().appendTimed(text);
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

void fillStart(const TDUT &sensor) {
    sensor.link().request()[0] = CmdBootStart;
}

void fillBlock(const TDUT &sensor, int number, QByteArrayView block) {
    uint8_t *request = sensor.link().request();
    request[0] = CmdBootBlock;
    request[1] = static_cast<uint8_t>(number);
    request[2] = static_cast<uint8_t>(number >> 8);
    std::copy(block.begin(), block.begin() + kFirmwareBlockSize, request + 3);
}

void fillFinish(const TDUT &sensor) {
    uint8_t *request = sensor.link().request();
    request[0] = CmdBootFinish;
    request[1] = 0;
}

// How often a block whose acknowledgement was lost is sent again.
constexpr int kBlockResends = 2;

enum class BlockStep {
    Stored,       // acknowledged
    HeldBefore,   // refused after a lost acknowledgement: the bootloader took it the first time
    Refused,      // refused when it was sent: the update fails as the bootloader says
    LostTooOften, // no acknowledgement after the resends
};

// The bootloader takes the blocks strictly in order: a block number other than the one it expects
// next is refused and not stored. After a lost acknowledgement of block i it therefore expects
// either i (the request never arrived) or i + 1 (only the reply was lost), and block i sent again
// tells which: taken, or refused. A refusal is confirmed by block i + 1 being taken next; a
// bootloader that refuses that too is in a state the transfer cannot know, and it starts again.
BlockStep sendBlock(const TDUT &sensor, int number, QByteArrayView block) {
    fillBlock(sensor, number, block);
    Ack ack = acknowledgement(sensor, 3 + kFirmwareBlockSize);
    for (int resend = 1; ack == Ack::Lost && resend <= kBlockResends; ++resend) {
        logLine(sensor, QCoreApplication::translate("FirmwareUpdate",
                                                    "Блок %1: подтверждение потеряно, блок отправлен снова")
                            .arg(number + 1));
        fillBlock(sensor, number, block);
        ack = acknowledgement(sensor, 3 + kFirmwareBlockSize);
        if (ack == Ack::Refused) {
            logLine(sensor, QCoreApplication::translate("FirmwareUpdate",
                                                        "Блок %1 отклонён загрузчиком: он принял его в "
                                                        "первый раз и ждёт следующий")
                                .arg(number + 1));
            return BlockStep::HeldBefore;
        }
    }
    switch (ack) {
    case Ack::Accepted:
        return BlockStep::Stored;
    case Ack::Refused:
        return BlockStep::Refused;
    case Ack::Lost:
        break;
    }
    return BlockStep::LostTooOften;
}

bool startBootloader(const TDUT &sensor) {
    // A sensor is silent while it restarts into its bootloader: that is what the attempts wait
    // out, not a fast exchange that failed, so the link neither falls back nor says so.
    const SensorLink::Probing probing(sensor.link());
    for (int attempt = 0; attempt < kBootStartAttempts; ++attempt)
        if (BootStart(sensor))
            return true;
    return false;
}

// The finish request, once more when its acknowledgement was lost: a bootloader that took it has
// started the new firmware, which does not know the request and answers the identification without
// the bootloader mark; one that still waits did not take it and is asked again.
bool finish(TDUT &sensor) {
    fillFinish(sensor);
    Ack ack = acknowledgement(sensor, 2);
    for (int resend = 1; ack == Ack::Lost && resend <= kBlockResends; ++resend) {
        if (sensor.Identify() && sensor.BootMode == 0) {
            logLine(sensor, QCoreApplication::translate("FirmwareUpdate",
                                                        "Завершение: подтверждение потеряно, датчик уже "
                                                        "работает с новым ПО"));
            return true;
        }
        logLine(sensor, QCoreApplication::translate(
                            "FirmwareUpdate", "Завершение: подтверждение потеряно, запрос отправлен снова"));
        fillFinish(sensor);
        ack = acknowledgement(sensor, 2);
    }
    return ack == Ack::Accepted;
}

struct Pass {
    FirmwareUpdateResult result = FirmwareUpdateResult::Done;
    int failedBlock = -1;
    bool lineFault = false; // it ended on lost acknowledgements, which a new start may get past
};

Pass transferPass(TDUT &sensor, const FirmwareImage &image, const std::function<void(int, int)> &progress,
                  const std::function<void(int)> &transferStarts) {
    if (!startBootloader(sensor))
        return {FirmwareUpdateResult::NoBootloader, -1, false};
    settle(sensor.link().port().timing().bootSettleMs);
    if (transferStarts)
        transferStarts(image.dataBlocks);
    bool unconfirmed = false; // the last block was taken as held before; the next one must prove it
    for (int i = 0; i < image.dataBlocks; ++i) {
        const BlockStep step = sendBlock(sensor, i, image.block(i));
        if (step == BlockStep::LostTooOften || (step == BlockStep::Refused && unconfirmed))
            return {FirmwareUpdateResult::BlockFailed, i, true};
        if (step == BlockStep::Refused)
            return {FirmwareUpdateResult::BlockFailed, i, false};
        unconfirmed = step == BlockStep::HeldBefore;
        if (progress)
            progress(i + 1, image.dataBlocks);
    }
    if (!finish(sensor))
        return {FirmwareUpdateResult::FinishFailed, -1, false};
    return {};
}

} // namespace

QString FirmwareInterruptedText() {
    return QCoreApplication::translate("FirmwareUpdate",
                                       "Обновление прервано: подтверждения загрузчика терялись на линии. "
                                       "Датчик ждёт в режиме загрузчика, обновление можно запустить снова.");
}

bool BootStart(const TDUT &sensor) {
    fillStart(sensor);
    return acknowledgement(sensor, 1) == Ack::Accepted;
}

bool BootBlock(const TDUT &sensor, int number, QByteArrayView block) {
    fillBlock(sensor, number, block);
    return acknowledgement(sensor, 3 + kFirmwareBlockSize) == Ack::Accepted;
}

bool BootFinish(const TDUT &sensor) {
    fillFinish(sensor);
    return acknowledgement(sensor, 2) == Ack::Accepted;
}

FirmwareUpdateOutcome UpdateFirmware(TDUT &sensor, const FirmwareImage &image,
                                     const std::function<void(int, int)> &progress,
                                     const std::function<void(int)> &transferStarts) {
    ChangeScope change(sensor, ChangeOperation::Firmware);
    change.noteAttempt();
    change.record().firmware =
        FirmwareChange{image.fileName, image.fileSize, image.sha256, sensor.FwVersion, {}};
    const auto recorded = [&change, &image](FirmwareUpdateOutcome outcome) {
        switch (outcome.result) {
        case FirmwareUpdateResult::Done:
            change.record().firmware->versionAfter = image.versionText();
            change.setResult(ChangeResult::Done);
            break;
        case FirmwareUpdateResult::NoBootloader:
            change.setResult(ChangeResult::Failed);
            break;
        case FirmwareUpdateResult::BlockFailed:
        case FirmwareUpdateResult::Interrupted:
        case FirmwareUpdateResult::FinishFailed:
            // Part of the image went in: the sensor waits in its bootloader for the rest.
            change.setResult(ChangeResult::Partial);
            change.record().detail =
                outcome.failedBlock >= 0
                    ? QCoreApplication::translate("FirmwareUpdate", "передано блоков: %1 из %2")
                          .arg(outcome.failedBlock)
                          .arg(image.dataBlocks)
                    : QCoreApplication::translate("FirmwareUpdate", "все блоки переданы, "
                                                                    "завершение не подтверждено");
            break;
        }
        return outcome;
    };
    const SensorLink::Hold hold(sensor.link());
    Pass pass = transferPass(sensor, image, progress, transferStarts);
    if (!pass.lineFault)
        return recorded({pass.result, pass.failedBlock});
    // The start request makes the bootloader take the image anew from block 0, whatever it holds.
    logLine(sensor, QCoreApplication::translate(
                        "FirmwareUpdate", "Блок %1 не подтверждён: обновление начато снова с первого блока")
                        .arg(pass.failedBlock + 1));
    pass = transferPass(sensor, image, progress, transferStarts);
    if (pass.result == FirmwareUpdateResult::Done)
        return recorded({});
    // Whatever stopped the second pass, the bootloader holds part of an image and waits for one.
    return recorded({FirmwareUpdateResult::Interrupted, pass.failedBlock});
}

} // namespace orsa
