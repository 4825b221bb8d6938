#pragma once

// The main window's status line and progress bar, as a page reports what it does.

#include <QString>

namespace orsa {

class IProgressHost {
public:
    virtual ~IProgressHost() = default;

    // The one status report: 0 success, 1 error (held for three polling ticks), 2 information; any
    // other kind changes only the text. Repaints at once, also in the middle of an exchange.
    virtual void StatMsg(int kind, const QString &text) = 0;
    // The progress bar of long operations: shown at `minimum` by ProgressSetRange, hidden again by
    // ProgressHide.
    virtual void ProgressSetRange(int minimum, int maximum) = 0;
    virtual void ProgressSetValue(int value) = 0;
    virtual void ProgressAdvance(int step = 1) = 0;
    virtual void ProgressHide() = 0;
};

} // namespace orsa
