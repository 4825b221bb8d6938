#pragma once

// What page units hand to the main window so that the window can serve the sensor objects and the
// polling without knowing the pages' controls.

#include "protocol/TDUT.h"

#include <QString>

namespace orsa {

// The settings password and the settings controls of the General page.
class ISettingsSource {
public:
    virtual ~ISettingsSource() = default;
    // The password as typed in `EdDUTPwd`.
    virtual QString SettingsPassword() const = 0;
    // Puts a password into `EdDUTPwd` (a new password the sensor accepted).
    virtual void SetSettingsPassword(const QString &text) = 0;
    // Gives `EdDUTPwd` the error colour.
    virtual void MarkPasswordRefused() = 0;
    // The settings controls as they stand now.
    virtual SettingsEdit CurrentSettings() const = 0;
};

// Single-sensor data logging: the file chosen on the technological page and its check box.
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
