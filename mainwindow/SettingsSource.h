#pragma once

// What the General page hands to the main window so that the window can serve the sensor objects
// without knowing the page's controls: the settings password and the settings controls.

#include "protocol/SettingsEdit.h"

#include <QString>

namespace orsa {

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

} // namespace orsa
