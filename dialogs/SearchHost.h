#pragma once

// What the device search dialog needs of the main window: the status line, the progress bar of the
// status line, and the port named on the command line. The signatures match the main window's page
// host, so one implementation serves both.

#include <QString>

namespace orsa {

class ISearchHost {
public:
    virtual ~ISearchHost() = default;

    // The one status report: 0 success, 1 error, 2 information.
    virtual void StatMsg(int kind, const QString &text) = 0;
    // Shows the progress bar at minimum, running up to maximum.
    virtual void ProgressSetRange(int minimum, int maximum) = 0;
    virtual void ProgressAdvance(int step = 1) = 0;
    virtual void ProgressHide() = 0;
    // The port given with --port, chosen in the port list whenever the list holds it; empty for none.
    virtual QString PreselectedPort() const = 0;
};

} // namespace orsa
