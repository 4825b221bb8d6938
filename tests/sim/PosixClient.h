#pragma once

// A plain POSIX serial client for the bus tests: open, termios, write, read. Deliberately nothing of
// the configurator's own serial code, so that the simulator is tested against the operating system.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace simtest {

class PosixClient {
public:
    using Clock = std::chrono::steady_clock;
    struct Chunk {
        Clock::time_point at;
        std::vector<uint8_t> bytes;
    };

    explicit PosixClient(const std::string &path, uint32_t baud = 19200);
    ~PosixClient();
    PosixClient(const PosixClient &) = delete;
    PosixClient &operator=(const PosixClient &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    bool setBaud(uint32_t baud);
    bool send(const std::vector<uint8_t> &bytes);
    // Reads until nothing arrived for firstMs (before the first byte) or quietMs (after it).
    std::vector<Chunk> receive(int firstMs = 300, int quietMs = 50);
    std::vector<uint8_t> transact(const std::vector<uint8_t> &request, int firstMs = 300, int quietMs = 50);
    // True when the port reports a hang-up or a read error, as after the device vanished.
    bool portGone(int waitMs = 200);

private:
    int m_fd = -1;
};

std::vector<uint8_t> Joined(const std::vector<PosixClient::Chunk> &chunks);

} // namespace simtest
