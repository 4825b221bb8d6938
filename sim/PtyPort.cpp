/*
 * Creates the pseudo-terminal that stands in for a serial port, reads back the speed a client sets
 * on it, and manages a symbolic link to it. Terminal settings belong to the device, not to one
 * descriptor, so a client's speed change can be read through the port's own slave descriptor. The
 * link functions share no state with the port; the caller passes in the target.
 */
#include "PtyPort.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace orsa::sim {

namespace {

// Reads errno as it stands, so it must run before any cleanup call that could change it, such as
// close or unlink.
void setError(std::string *error, const std::string &what) {
    if (error)
        *error = what + ": " + std::strerror(errno);
}

} // namespace

uint32_t BaudFromSpeed(speed_t speed) {
    switch (speed) {
    case B1200:
        return 1200;
    case B2400:
        return 2400;
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    case B230400:
        return 230400;
    default:
        return 0;
    }
}

bool PtyPort::open(std::string *error) {
    close();
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        setError(error, "cannot create a pseudo-terminal");
        close();
        return false;
    }
    // ptsname may reuse its buffer on the next call, so the name is copied at once. A null result
    // becomes an empty path and fails at the check below.
    const char *name = ptsname(m_master);
    m_slavePath = name ? name : "";
    m_slave = m_slavePath.empty() ? -1 : ::open(m_slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0) {
        setError(error, "cannot open the pseudo-terminal's slave side");
        close();
        return false;
    }
    // Raw from the start: an echoing or line-editing terminal would mangle binary frames.
    termios attributes{};
    tcgetattr(m_slave, &attributes);
    cfmakeraw(&attributes);
    cfsetispeed(&attributes, B19200);
    cfsetospeed(&attributes, B19200);
    tcsetattr(m_slave, TCSANOW, &attributes);
    return true;
}

void PtyPort::close() {
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_slave = -1;
    m_master = -1;
}

uint32_t PtyPort::lineBaud() const {
    termios attributes{};
    if (m_slave < 0 || tcgetattr(m_slave, &attributes) != 0)
        return 0;
    return BaudFromSpeed(cfgetospeed(&attributes));
}

bool PlaceLink(const std::string &target, const std::string &link, std::string *error) {
    // lstat examines the link itself, so a dangling link can still be replaced.
    struct stat info {};
    if (lstat(link.c_str(), &info) == 0 && !S_ISLNK(info.st_mode)) {
        if (error)
            *error = link + " exists and is not a symbolic link; not replacing it";
        return false;
    }
    const std::string temporary = link + ".new-" + std::to_string(getpid());
    ::unlink(temporary.c_str());
    if (symlink(target.c_str(), temporary.c_str()) != 0) {
        setError(error, "cannot create " + temporary);
        return false;
    }
    // The temporary name lies in the same directory, so rename swaps the link in one step and a
    // client never finds the old one missing.
    if (std::rename(temporary.c_str(), link.c_str()) != 0) {
        setError(error, "cannot place " + link);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

void RemoveLink(const std::string &link, const std::string &target) {
    char buffer[4096];
    const ssize_t length = readlink(link.c_str(), buffer, sizeof buffer - 1);
    if (length < 0)
        return;
    // readlink adds no terminating zero, so the length bounds the text. A link that has since been
    // pointed elsewhere stays.
    if (std::string(buffer, static_cast<std::size_t>(length)) == target)
        ::unlink(link.c_str());
}

} // namespace orsa::sim
