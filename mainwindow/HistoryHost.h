#pragma once

// The service history the main window keeps, as a page records into it and reads it.

namespace orsa {

class IWindowHistory;

class IHistoryHost {
public:
    virtual ~IHistoryHost() = default;

    // The service history the window records into and reads; nullptr when the program has none.
    virtual IWindowHistory *History() = 0;
};

} // namespace orsa
