#pragma once

// The pseudo-terminal the simulated bus sits behind, and the link that names it for the client.

#include <cstdint>
#include <string>

#include <termios.h>

namespace orsa::sim {

// The rate in baud of a terminal's speed constant (B19200 is 19200); 0 for one that is no standard
// rate. The simulator and the tests' scripted peer read the speed a client set this way.
uint32_t BaudFromSpeed(speed_t speed);

class PtyPort {
public:
    PtyPort() = default;
    ~PtyPort() { close(); }
    PtyPort(const PtyPort &) = delete;
    PtyPort &operator=(const PtyPort &) = delete;

    // Creates the pseudo-terminal in raw mode at 19200 baud; the master is non-blocking.
    bool open(std::string *error);
    void close();
    bool isOpen() const { return m_master >= 0; }

    int master() const { return m_master; }
    const std::string &slavePath() const { return m_slavePath; }
    // The line speed the client has set, in baud; 0 when it is not a standard rate.
    uint32_t lineBaud() const;

private:
    int m_master = -1;
    // Held open for the port's whole life: without it the master reports a hang-up in a busy loop
    // once the client closes, and the line settings fall back to their defaults.
    int m_slave = -1;
    std::string m_slavePath;
};

// Points link at target, replacing a stale symbolic link atomically. Refuses to replace anything
// that is not a symbolic link.
bool PlaceLink(const std::string &target, const std::string &link, std::string *error);
// Removes link if it is a symbolic link that still points at target.
void RemoveLink(const std::string &link, const std::string &target);

} // namespace orsa::sim
