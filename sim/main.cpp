// orsa-sim: a simulated ORSA sensor bus behind a pseudo-terminal.

#include "PtyBus.h"
#include "SimControl.h"
#include "SimOptions.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace orsa::sim;

namespace {

// Carries signals into the poll loop: the handler writes to end 1 and serve() watches end 0.
int g_signalPipe[2] = {-1, -1};

// Does nothing but write(), which is async-signal-safe. If the pipe is full the byte is lost
// without harm, because those already in it wake the loop.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

bool installSignalHandlers() {
    // The pipe must exist before the handlers are installed. Non-blocking mode keeps the handler
    // from hanging on a full pipe.
    if (pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    // With SIGPIPE ignored, an answer to a reader that has gone fails as a write error instead of
    // killing the process.
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

void answer(const std::string &line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Standard output is fully buffered when it is a pipe, so a script waiting for its answer
    // would hang without the flush.
    std::fflush(stdout);
}

// Reads what standard input has and runs every complete line. Returns false at its end.
bool serveInput(SimControl &control, std::string &pending) {
    char buffer[4096];
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR))
        return false;
    if (count > 0)
        pending.append(buffer, static_cast<std::size_t>(count));
    // One read may bring several lines or part of one: "drop\nsta" runs drop and keeps "sta" until
    // the rest arrives. Lines after a quit are not run.
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos && !control.quitRequested();) {
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") != std::string::npos)
            answer(control.execute(line));
    }
    return true;
}

void serve(SimControl &control) {
    bool inputOpen = true;
    std::string pending;
    while (!control.quitRequested()) {
        // poll() skips a negative descriptor. Without this, a closed standard input would be
        // reported ready at once every time and the loop would spin.
        pollfd descriptors[2] = {{g_signalPipe[0], POLLIN, 0}, {inputOpen ? STDIN_FILENO : -1, POLLIN, 0}};
        const int ready = poll(descriptors, 2, 100);
        // Runs on timeouts too, so the demo fill advances about every 100 ms without any input.
        control.tick(SimControl::Clock::now());
        if (ready <= 0)
            continue;
        if (descriptors[0].revents & POLLIN)
            return;
        // A closed pipe may report POLLHUP alone; the read then returns 0 and marks the input
        // closed.
        if (descriptors[1].revents & (POLLIN | POLLHUP))
            inputOpen = serveInput(control, pending); // at its end the simulator serves on until killed
    }
}

} // namespace

int main(int argc, char **argv) {
    SimOptions options;
    if (auto error = ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), options)) {
        std::fprintf(stderr, "orsa-sim: %s\n%s", error->c_str(), SimUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(SimUsage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("orsa-sim %s\n", ORSA_VERSION_TEXT);
        return 0;
    }
    // Installed before the bus starts, so a signal during start-up waits in the pipe and serve()
    // returns at its first poll, letting bus.stop() run.
    if (!installSignalHandlers()) {
        std::perror("orsa-sim");
        return 1;
    }
    PtyBus bus(PtyBus::Options{options.linkPath, options.replyDelayMs, options.broadcast,
                               options.turnaroundMs, options.echo});
    for (const SimSensor &sensor : options.sensors)
        bus.addSensor(SensorModel(sensor.config), sensor.replyDelayMs);
    if (options.fault)
        bus.setFault(*options.fault);
    std::string error;
    if (!bus.start(&error)) {
        std::fprintf(stderr, "orsa-sim: %s\n", error.c_str());
        return 1;
    }
    SimControl control(bus);
    if (options.fillSeconds > 0)
        control.startFill(options.fillSeconds, SimControl::Clock::now());
    // Printed only after a successful start, so scripts can wait for this line before opening the
    // port.
    answer("READY " + options.linkPath);
    serve(control);
    bus.stop();
    return 0;
}
