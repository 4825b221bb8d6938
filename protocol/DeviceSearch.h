#pragma once

// Finding sensors on a port: at each of the five line speeds, one broadcast request or one request
// per address of a range, until eight have answered. The search dialog and orsa-cli drive it and
// show its results their own way.
//
// A quick range search (QuickSearch.h) asks one broadcast per speed first, leaves out the speeds where
// nothing came back and waits a shorter time for each silent address where the sensors seen answer
// fast. It finds what the full search finds as long as every sensor answers the broadcast.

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

enum class SearchPace { Full, Quick };

struct SearchHooks {
    std::function<void()> step;                                  // one request is about to go out
    std::function<void(const SearchResult &, int number)> found; // number counts from 1
    std::function<bool()> abortRequested;                        // asked after every address
    std::function<void(int requests)> skipped;                   // a quick search leaves these out
};

struct SearchOutcome {
    QList<SearchResult> results;
    bool aborted = false;
    bool portFailed = false; // the port could not be opened: nothing was sent
    int faultyReplies = 0;   // requests that got bytes back, but no valid reply
};

// Requests a search of the range start..stop makes at most (one per address and speed, and a quick
// search's broadcast per speed), the progress maximum.
int SearchRequestCount(uint8_t start, uint8_t stop, SearchPace pace = SearchPace::Full, int speedCount = 5);
// The speeds a search of the port asks: the five, or only the speed given where the line speed is a
// network server's own (tcp://).
int SearchSpeedCount(const QString &portName);

// Searches portName with the probe object, holding its link meanwhile (its Address is left at the
// last address asked; the port stays open at the last speed tried). start 255 = stop 255 is the broadcast
// search (always at full pace: it is one broadcast per speed already); the caller makes sure
// start <= stop. givenSpeed is the one speed asked on a port whose speed is the server's.
SearchOutcome SearchSensors(TDUT &probe, const QString &portName, uint8_t start, uint8_t stop,
                            const SearchHooks &hooks = {}, SearchPace pace = SearchPace::Full,
                            uint32_t givenSpeed = 19200);

} // namespace orsa
