#pragma once

#include "protocol/SettingsEdit.h"
#include "prototext/ProtocolTexts.h"

#include <QString>

namespace orsa {

// What a sensor object needs of the program that drives it: the main window in the GUI, a terminal
// in orsa-cli.
class IDutHost {
public:
    virtual ~IDutHost() = default;
    virtual void StatMsg(int kind, const QString &text) = 0;
    // The settings password as the user typed it.
    virtual QString SettingsPassword() const = 0;
    // The password was refused: mark the field that holds it.
    virtual void MarkPasswordRefused() = 0;
    // The settings as the user has them selected now (the type-7 change stamp reports these).
    virtual SettingsEdit CurrentSettings() const = 0;
    // A live-data read succeeded: the labels' new texts.
    virtual void LiveDataShown(const LiveDataTexts &texts) { (void)texts; }
    // A transaction failed because the port failed or is closed. True when the host has told the
    // user so itself; otherwise the operation reports its own failure text, as the window does.
    virtual bool PortFailed() { return false; }
};

} // namespace orsa
