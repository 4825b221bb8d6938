#pragma once

// What the polling tick needs of the main window: what it knows of the main sensor, its link and
// the page on show, and the steps it carries out. The window answers with its sensor object and its
// pages; a test answers without a window.

#include <QString>

namespace orsa {

class IPollTarget {
public:
    virtual ~IPollTarget() = default;
    // The main sensor said it runs its bootloader.
    virtual bool InBootloader() const = 0;
    virtual bool Connected() const = 0;
    // A transaction or a transfer holds the link.
    virtual bool LinkBusy() const = 0;
    virtual bool isOpen() const = 0;
    // The technological page's data log is on.
    virtual bool LoggingOn() const = 0;
    // The sequencer lets the pages poll.
    virtual bool PollEnabled() const = 0;

    virtual void StatMsg(int kind, const QString &text) = 0;
    // A line in the port log.
    virtual void LogLine(const QString &text) = 0;
    // The page on show drops its readings: the port is gone.
    virtual void ReadingsLost() = 0;
    // Stops the polling timer (true) while the tick exchanges with the sensor, starts it again
    // (false).
    virtual void PauseTimer(bool paused) = 0;
    // One line of the data log for the main sensor.
    virtual void LogData() = 0;
    // The page on show polls.
    virtual void PollPage() = 0;
};

} // namespace orsa
