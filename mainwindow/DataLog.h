#pragma once

// What the technological page hands to the main window so that the polling can log without knowing
// the page's controls: single-sensor data logging, the file chosen there and its check box.

namespace orsa {

class IDataLog {
public:
    virtual ~IDataLog() = default;
    // A file is open and `ChBoxLogging` is checked.
    virtual bool LoggingOn() const = 0;
    // One line for the main sensor; run by every polling tick while LoggingOn().
    virtual void GetAndSaveLogData() = 0;
    // Closes the file if it is open; run when the main window closes.
    virtual void CloseDataLog() = 0;
};

} // namespace orsa
