#pragma once

// The main window's sensor objects and the hooks a page installs on them.

#include <QString>

namespace orsa {

class IDataLog;
class ISettingsSource;
class TDUT;

class ISensorHost {
public:
    virtual ~ISensorHost() = default;

    virtual TDUT &Dut() = 0;
    // The two sensors of two-sensor logging (addresses 3 and 5).
    virtual TDUT &DutA() = 0;
    virtual TDUT &DutB() = 0;
    virtual void SetSettingsSource(ISettingsSource *source) = 0;
    // The settings password of the settings source (the General page's `EdDUTPwd`).
    virtual void SetSettingsPassword(const QString &text) = 0;
    virtual void SetDataLog(IDataLog *log) = 0;
};

} // namespace orsa
