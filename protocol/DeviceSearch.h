#pragma once

// Finding sensors on a port: at each of the five line speeds, one broadcast request or one request
// per address of a range, until eight have answered. The search dialog and orsa-cli drive it and
// show its results their own way.

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

namespace orsa {

class TDUT;

constexpr int kMaxSearchResults = 8;

struct SearchResult {
    uint8_t address = 0; // the answering sensor's own address
    uint32_t speed = 0;
};

struct SearchHooks {
    std::function<void()> step;                                  // one request is about to go out
    std::function<void(const SearchResult &, int number)> found; // number counts from 1
    std::function<bool()> abortRequested;                        // asked after every address
};

struct SearchOutcome {
    QList<SearchResult> results;
    bool aborted = false;
    bool portFailed = false; // the port could not be opened: nothing was sent
};

// Requests a search of the range start..stop makes (5 per address), the progress maximum.
int SearchRequestCount(uint8_t start, uint8_t stop);

// Searches portName with the probe object, holding its link meanwhile (its Address is left at the
// last address asked; the port stays open at the last speed tried). start 255 = stop 255 is the broadcast
// search; the caller makes sure start <= stop.
SearchOutcome SearchSensors(TDUT &probe, const QString &portName, uint8_t start, uint8_t stop,
                            const SearchHooks &hooks = {});

} // namespace orsa
