#pragma once

// The link's timing as "Form.ini" chooses it, section "Link": "Fast" = 1 turns the fast exchange on,
// "TurnaroundMs" is its pause after each reply (default the protocol's 15 ms, at least 2 ms). A
// missing or unreadable value gives the protocol's timing. "Port" is the port of the last sensor
// chosen (a local name or a network address), offered first at the next start.

#include "codec/LinkTiming.h"

#include <QString>

namespace orsa {

struct LinkSettings {
    bool fast = false;
    int turnaroundMs = kProtocolTurnaroundMs;
    QString port; // empty when none is stored

    // The timing with these settings applied: the fast exchange, or the protocol's waits.
    LinkTiming applyTo(const LinkTiming &timing) const {
        return fast ? timing.fast(turnaroundMs) : timing.protocol();
    }
};

LinkSettings LoadLinkSettings(const QString &path);
// Stores the choice of the fast exchange; the turnaround stays as the file has it.
void SaveLinkFast(bool fast, const QString &path);
// Stores the port of the sensor last chosen.
void SaveLinkPort(const QString &port, const QString &path);

} // namespace orsa
