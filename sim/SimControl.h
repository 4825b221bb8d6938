#pragma once

// The simulator's control interface: one command per line in, one answer line out. Lets tests and
// scripts inspect the sensors, preset their state, make them refuse commands and inject line faults.

#include "PtyBus.h"

#include <chrono>
#include <string>
#include <vector>

namespace orsa::sim {

class SimControl {
public:
    using Clock = std::chrono::steady_clock;

    explicit SimControl(PtyBus &bus) : m_bus(bus) {}

    // Executes one line; the answer is "OK", "ERR <reason>" or one line of JSON.
    std::string execute(const std::string &line, Clock::time_point now = Clock::now());
    bool quitRequested() const { return m_quit; }

    // The demo fill: every sensor's raw frequency moves from its empty-tank towards its full-tank
    // frequency over `seconds`. tick() moves it on and should run a few times a second.
    void startFill(double seconds, Clock::time_point now);
    void stopFill() { m_fillSeconds = 0; }
    void tick(Clock::time_point now);

    static const char *usage();

private:
    using Words = std::vector<std::string>;
    std::string state(const Words &words);
    std::string set(const Words &words);
    std::string table(const Words &words);
    std::string refuse(const Words &words);
    std::string fault(const Words &words);
    std::string fill(const Words &words, Clock::time_point now);
    std::string port(const std::string &verb);
    std::string delay(const Words &words);
    std::string broadcast(const Words &words);

    struct FillRange {
        uint32_t from = 0;
        uint32_t to = 0;
    };

    PtyBus &m_bus;
    bool m_quit = false;
    double m_fillSeconds = 0;
    Clock::time_point m_fillStart{};
    std::vector<FillRange> m_fillRanges;
};

std::vector<std::string> SplitWords(const std::string &line);

// "NAME [count=N] [gap=MS] [at=BYTES] [bytes=HEX]" (also comma-separated) as a fault.
bool ParseFaultSpec(const std::vector<std::string> &words, FaultSpec &fault, std::string &error);

// An integer in decimal or with a 0x prefix, within [low, high].
bool ParseInteger(const std::string &text, long long low, long long high, long long &value);

} // namespace orsa::sim
