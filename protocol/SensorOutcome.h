#pragma once

// How one of the program's own sensor operations ended: the table transfer, a profile's apply, the
// change-log load, anything that runs several commands of TDUT in a row. (The commands themselves
// keep their own codes.) Every failure is reported to the sensor's host where it happens, by the
// command or by the operation, so the caller learns from the outcome only what became of the whole.
//
// The other convention, for files and parsed text, is files/Outcome.h: there the message travels
// with the result, since nothing has reported it yet.

namespace orsa {

enum class SensorOutcome {
    Done,    // everything was done
    Nothing, // there was nothing to do (nothing differed, nothing recorded); nothing was written
    Refused, // the sensor refused the settings password; nothing was written
    Failed,  // a command failed (reported); what was written before it stays written
    Partial, // a command failed (reported) after part of the result was handed on
    Damaged, // every command was answered, but what the sensor holds cannot be (reported)
};

} // namespace orsa
