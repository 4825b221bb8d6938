/*
 * Opens a serial device, puts it in raw mode and exchanges bytes with it under poll() timeouts.
 * The constructor leaves either a configured descriptor or -1, and the destructor closes what is
 * open. A transaction writes the whole request, then gathers timed chunks until the line falls
 * quiet and joins them. An empty result therefore stands for silence as well as for a failed
 * write.
 */
#include "PosixClient.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace simtest {

namespace {

speed_t speedOf(uint32_t baud) {
    switch (baud) {
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return B0;
    }
}

} // namespace

PosixClient::PosixClient(const std::string &path, uint32_t baud) {
    // O_NOCTTY keeps the port from becoming the test's controlling terminal. O_NONBLOCK lets
    // open() return without a carrier and leaves all waiting to poll().
    m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd >= 0 && !setBaud(baud)) {
        ::close(m_fd);
        m_fd = -1;
    }
}

PosixClient::~PosixClient() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool PosixClient::setBaud(uint32_t baud) {
    termios attributes{};
    if (tcgetattr(m_fd, &attributes) != 0)
        return false;
    cfmakeraw(&attributes);
    cfsetispeed(&attributes, speedOf(baud));
    cfsetospeed(&attributes, speedOf(baud));
    return tcsetattr(m_fd, TCSANOW, &attributes) == 0;
}

bool PosixClient::send(const std::vector<uint8_t> &bytes) {
    // On a non-blocking descriptor write() may take fewer bytes; a partly sent frame counts as
    // failure and is not resumed.
    return ::write(m_fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

std::vector<PosixClient::Chunk> PosixClient::receive(int firstMs, int quietMs) {
    std::vector<Chunk> chunks;
    for (;;) {
        pollfd descriptor{m_fd, POLLIN, 0};
        if (poll(&descriptor, 1, chunks.empty() ? firstMs : quietMs) <= 0 || !(descriptor.revents & POLLIN))
            return chunks;
        uint8_t buffer[512];
        const ssize_t count = ::read(m_fd, buffer, sizeof buffer);
        if (count <= 0)
            return chunks;
        // The time is taken after the read, so it marks when the chunk was collected. One reply
        // may span several chunks.
        chunks.push_back(Chunk{Clock::now(), std::vector<uint8_t>(buffer, buffer + count)});
    }
}

std::vector<uint8_t> PosixClient::transact(const std::vector<uint8_t> &request, int firstMs, int quietMs) {
    if (!send(request))
        return {};
    return Joined(receive(firstMs, quietMs));
}

bool PosixClient::portGone(int waitMs) {
    pollfd descriptor{m_fd, POLLIN, 0};
    if (poll(&descriptor, 1, waitMs) <= 0)
        return false;
    if (descriptor.revents & (POLLHUP | POLLERR))
        return true;
    uint8_t byte;
    // If data is waiting, this read consumes a byte and the answer is false, so call it when no
    // reply is expected.
    return ::read(m_fd, &byte, 1) < 0 && errno == EIO;
}

std::vector<uint8_t> Joined(const std::vector<PosixClient::Chunk> &chunks) {
    std::vector<uint8_t> bytes;
    for (const PosixClient::Chunk &chunk : chunks)
        bytes.insert(bytes.end(), chunk.bytes.begin(), chunk.bytes.end());
    return bytes;
}

} // namespace simtest
