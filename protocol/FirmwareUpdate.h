#pragma once

// Sending a firmware image to the sensor's bootloader: a start request (up to ten tries), the data
// blocks one by one, and a finish request. The firmware dialog and orsa-cli show progress and outcome
// their own way.
//
// A line loses an acknowledgement now and then. A block whose acknowledgement was lost is sent again
// (the bootloader takes blocks only in order, so its answer tells whether it had the block); a
// transfer that still cannot go on starts once more from the first block, and if that breaks off
// too, the sensor is left waiting in its bootloader for the update to be run again. Each step is
// said in the port log.

#include "codec/FirmwareFile.h"

#include <QString>

#include <functional>

namespace orsa {

class TDUT;

enum class FirmwareUpdateResult {
    Done,
    NoBootloader, // no accepted reply to any of the start requests
    BlockFailed,  // a block was not acknowledged; failedBlock tells which (from 0)
    FinishFailed, // the finish request was not acknowledged
    Interrupted,  // lost acknowledgements broke off the transfer and its new start; failedBlock tells
                  // where the new start stopped (-1: at the finish); the sensor waits in its bootloader
};

struct FirmwareUpdateOutcome {
    FirmwareUpdateResult result = FirmwareUpdateResult::Done;
    int failedBlock = -1;
};

constexpr int kBootStartAttempts = 10;

// What the user is told of an Interrupted update: the sensor waits in its bootloader.
QString FirmwareInterruptedText();

// Bootloader requests to the sensor's Address; true when a 5-byte reply with status 0 came.
bool BootStart(const TDUT &sensor);
bool BootBlock(const TDUT &sensor, int number, QByteArrayView block);
bool BootFinish(const TDUT &sensor);

// The whole transfer, holding the sensor's link meanwhile. transferStarts(total) runs once the bootloader has
// answered and the settle pause is over, before the first block; progress(done, total) runs after every
// acknowledged block; both run again when the transfer starts again from the first block.
FirmwareUpdateOutcome UpdateFirmware(TDUT &sensor, const FirmwareImage &image,
                                     const std::function<void(int done, int total)> &progress = {},
                                     const std::function<void(int total)> &transferStarts = {});

} // namespace orsa
