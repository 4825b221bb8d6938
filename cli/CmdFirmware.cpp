// firmware: checks a firmware file and sends it to the sensor's bootloader.

#include "CliCommands.h"
#include "CliContext.h"
#include "Session.h"
#include "catalog/uresstr.h"
#include "protocol/FirmwareFileRead.h"
#include "protocol/FirmwareUpdate.h"
#include "prototext/ProtocolTexts.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace orsa::cli {

namespace {

// Reads and checks the file; ExitOk with the image, or the reported failure.
int loadImage(CliContext &context, const QString &path, FirmwareImage &image) {
    // The window's reader; the file is named as it was typed.
    Loaded<FirmwareImage> read = ReadFirmwareFile(path, path);
    if (!read)
        return context.inputError(read.error);
    context.host.StatMsg(StatInfo, msg(msg_ffwupd_file_ver) + read->versionText());
    // A 64-block image loads and shows its version, but the bootloader needs 64 data blocks, so it
    // is not sent: the window's update does nothing there, a script learns it by the exit status.
    if (read->dataBlocks < kFirmwareMinDataBlocks)
        return context.inputError(msg(msg_ffwupd_file_corrupt));
    context.output.value(QStringLiteral("version"), read->versionText());
    image = std::move(read.value);
    return ExitOk;
}

int report(CliContext &context, const FirmwareUpdateOutcome &outcome) {
    CliHost &host = context.host;
    switch (outcome.result) {
    case FirmwareUpdateResult::Done:
        host.StatMsg(StatSuccess, msg(msg_ffwupd_fw_ok1));
        return ExitOk;
    case FirmwareUpdateResult::NoBootloader:
        host.StatMsg(StatError, msg(msg_ffwupd_bldr_fail));
        break;
    case FirmwareUpdateResult::BlockFailed:
        host.StatMsg(StatError, msg(msg_ffwupd_block_err) + QString::number(outcome.failedBlock + 1));
        break;
    case FirmwareUpdateResult::Interrupted:
        host.StatMsg(StatError, FirmwareInterruptedText());
        break;
    case FirmwareUpdateResult::FinishFailed:
        host.StatMsg(StatError,
                     QCoreApplication::translate("FirmwareTexts",
                                                 "Ошибка. Загрузчик не подтвердил завершение обновления"));
        break;
    }
    return ExitSensor;
}

} // namespace

int RunFirmware(CliContext &context, const QStringList &args) {
    if (args.size() != 1)
        return context.usageError(QStringLiteral("firmware"),
                                  QCoreApplication::translate("CliUsage", "укажите один файл прошивки"));
    FirmwareImage image;
    if (const int status = loadImage(context, args[0], image); status != ExitOk)
        return status;
    if (const int status = OpenSensor(context, true); status != ExitOk)
        return status;
    const auto progress = [&](int done, int total) {
        context.output.progress(FirmwareProgressText(done, total));
    };
    return report(context, UpdateFirmware(context.dut, image, progress));
}

} // namespace orsa::cli
