#pragma once

// What the password and firmware dialogs need of the main window, which they never include: its
// status line, the General page's settings-password field and a way back to the General page.

#include <QString>

namespace orsa {

class IServiceHost {
public:
    virtual ~IServiceHost() = default;
    // The status-line report (`StatMsg`): 0 success, 1 error, 2 information.
    virtual void StatMsg(int kind, const QString &text) = 0;
    // The text of the General page's settings-password field `EdDUTPwd`.
    virtual QString SettingsPassword() const = 0;
    // Overwrites `EdDUTPwd`, so that later settings writes send this password.
    virtual void SetSettingsPassword(const QString &text) = 0;
    // Switches to the General page and reads the sensor afresh (`MBtnGeneralClick`); run after a
    // firmware update.
    virtual void ReturnToGeneralPage() = 0;
};

} // namespace orsa
