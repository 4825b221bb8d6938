#pragma once

// The service history as the pages use it; the window's own is WindowHistory.h.

#include <QString>

#include <memory>

namespace orsa {

class HistoryStore;
class IChangeSink;
class TDUT;

// The window records into it through the main sensor's change sink and reads it in the history window.
class IWindowHistory {
public:
    virtual ~IWindowHistory() = default;
    // The sensor was selected and identified: the day's first look at its serial number records a
    // snapshot of its settings and table, so that what is changed next has its "before".
    virtual void SensorIdentified(TDUT &sensor) = 0;
    // The installation the passport fields name, recorded with the entries made from now on.
    virtual void SetInstallation(const QString &vehicle, const QString &tank) = 0;
    // Where the main sensor's commands send their records.
    virtual IChangeSink &Sink() = 0;
    // The history to read; null when it could not be opened.
    virtual std::shared_ptr<HistoryStore> Store() const = 0;
};

} // namespace orsa
