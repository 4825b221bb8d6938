#include "FirmwareTexts.h"

#include "catalog/uresstr.h"
#include "prototext/ProtocolTexts.h"

#include <QCoreApplication>

namespace orsa {

QString FwFinishNotAcknowledgedText() {
    return QCoreApplication::translate("FirmwareTexts",
                                       "Ошибка. Загрузчик не подтвердил завершение обновления");
}

QString FirmwareLoadedText(const FirmwareImage &image) {
    return msg(msg_ffwupd_file_ver) + image.versionText();
}

QString FirmwareFailureText(const FirmwareUpdateOutcome &outcome) {
    switch (outcome.result) {
    case FirmwareUpdateResult::Done:
        return {};
    case FirmwareUpdateResult::NoBootloader:
        return msg(msg_ffwupd_bldr_fail);
    case FirmwareUpdateResult::BlockFailed:
        return msg(msg_ffwupd_block_err) + QString::number(outcome.failedBlock + 1);
    case FirmwareUpdateResult::Interrupted:
        return FirmwareInterruptedText();
    case FirmwareUpdateResult::FinishFailed:
        break;
    }
    return FwFinishNotAcknowledgedText();
}

} // namespace orsa
