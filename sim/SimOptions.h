#pragma once

// Command line of orsa-sim.

#include "PtyBus.h"
#include "SensorState.h"

#include <optional>
#include <string>
#include <vector>

namespace orsa::sim {

// One sensor of the bus: its factory configuration and its own reply delay (-1: the bus's).
struct SimSensor {
    SensorConfig config;
    int replyDelayMs = -1;
};

struct SimOptions {
    std::vector<SimSensor> sensors; // at least one after parsing
    std::string linkPath;
    int replyDelayMs = 5;
    int turnaroundMs = 0;
    double fillSeconds = 0;
    BroadcastMode broadcast = BroadcastMode::All;
    std::optional<FaultSpec> fault;
    bool echo = false;
    bool help = false;
    bool version = false;
};

// Where the link goes unless --link names it: $XDG_RUNTIME_DIR/orsa-sim, else /tmp/orsa-sim.
std::string DefaultLinkPath();

// Parses the arguments after the program name. Returns an error text, or nothing on success.
std::optional<std::string> ParseSimOptions(const std::vector<std::string> &args, SimOptions &options);

const char *SimUsage();

} // namespace orsa::sim
