#pragma once

// Sending a firmware image to the sensor's bootloader: a start request (up to ten tries), the data
// blocks one by one, each sent once, and a finish request. The firmware dialog and orsa-cli show
// progress and outcome their own way.

#include "codec/FirmwareFile.h"

#include <functional>

namespace orsa {

class TDUT;

enum class FirmwareUpdateResult {
    Done,
    NoBootloader, // no accepted reply to any of the start requests
    BlockFailed,  // a block was not acknowledged; failedBlock tells which (from 0)
    FinishFailed, // the finish request was not acknowledged
};

struct FirmwareUpdateOutcome {
    FirmwareUpdateResult result = FirmwareUpdateResult::Done;
    int failedBlock = -1;
};

constexpr int kBootStartAttempts = 10;

// Bootloader requests to the sensor's Address; true when a 5-byte reply with status 0 came.
bool BootStart(const TDUT &sensor);
bool BootBlock(const TDUT &sensor, int number, QByteArrayView block);
bool BootFinish(const TDUT &sensor);

// The whole transfer, holding the sensor's link meanwhile. transferStarts(total) runs once the bootloader has
// answered and the settle pause is over, before the first block; progress(done, total) runs after every
// acknowledged block.
FirmwareUpdateOutcome UpdateFirmware(const TDUT &sensor, const FirmwareImage &image,
                                     const std::function<void(int done, int total)> &progress = {},
                                     const std::function<void(int total)> &transferStarts = {});

} // namespace orsa
