#pragma once

// What the benchmarks share: the floors that the serial link's fixed timings impose, the simulated
// bus with the port open to it, the result line, and the probes of the GUI thread and the process.
//
// Every benchmark prints lines "NAME MEASURED FLOOR RATIO". For times the FLOOR is the least time the
// protocol allows; for stalls, CPU and memory it is the target the figure must stay under.

#include "protocol/SensorLink.h"
#include "sim/PtyBus.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class QTimer;

namespace orsa::bench {

// The sensor's own reply delay on the simulated bus; part of every answered transaction's floor.
constexpr int kReplyDelayMs = 5;

// Time of `bytes` on the line at `baud`: start bit, eight data bits, stop bit.
double WireMs(int bytes, uint32_t baud);

// Least time of one answered transaction: the request crosses the line (the worker's pause after the
// write, `requestBytes` div 10 ms, runs meanwhile), the sensor waits its reply delay, the reply
// crosses the line, then 20 ms of quiet end the reply and the worker pauses 15 ms.
double TransactionFloorMs(uint32_t baud, int requestBytes, int replyBytes, int replyDelayMs = kReplyDelayMs);

// Least time of one request that nobody answers: the whole first-byte wait of the 100 ms reply
// time-out, (100 div 10 + 2) steps of 10 ms, then the 15 ms pause. The request crosses the line
// during the wait.
double NoReplyFloorMs(int requestBytes);

double Median(std::vector<double> values);

// Prints "name measured floor ratio" and flushes, so that a long run shows its lines as they come.
void Report(const std::string &name, double measured, double floor);

// Runs a measurement, and once more when it fails: an exchange lost now and then on a busy machine
// should not cost the whole run its figure. The first failure stays visible on stderr.
template <typename Fn> bool WithOneRetry(const std::string &what, Fn &&measurement) {
    if (measurement())
        return true;
    std::fprintf(stderr, "%s failed; measuring it once more\n", what.c_str());
    return measurement();
}

// A simulated bus with sensors, started, and a link of its own with the serial port opened to it at
// `baud`.
class SimLink {
public:
    SimLink();
    struct Sensor {
        uint8_t address = 1;
        uint32_t baud = 19200;
        bool bootloader = false;
    };
    // Fails (with a message on stderr) when the bus cannot start or the port cannot be opened.
    bool start(const std::vector<Sensor> &sensors, uint32_t baud, int replyDelayMs = kReplyDelayMs);
    void stop();
    ~SimLink() { stop(); }

    QString path() const;
    sim::PtyBus &bus() { return *m_bus; }
    SensorLink &link() { return m_link; }

private:
    std::unique_ptr<sim::PtyBus> m_bus;
    SensorLink m_link;
};

// Ticks every few milliseconds on the GUI thread and keeps the longest time between two ticks: the
// longest the event loop was kept from running, as a user would feel it. On a busy machine part of
// a gap is the thread waiting for a free core; the kernel counts that wait (schedstat), and the
// longest gap without it is what the program itself caused.
class StallMeter : public QObject {
public:
    explicit StallMeter(int intervalMs = 2);
    ~StallMeter() override;
    void start();
    void stop();
    double longestGapMs() const { return m_longestNs / 1e6; }
    double longestOwnGapMs() const { return m_longestOwnNs / 1e6; }
    int ticks() const { return m_ticks; }
    struct Gap {
        double endMs; // since start
        double lengthMs;
        double cpuWaitMs; // of it, waiting for a core
    };
    // Gaps longer than a quarter of the 50 ms target.
    const std::vector<Gap> &longGaps() const { return m_longGaps; }

private:
    void tick();
    qint64 runQueueWaitNs() const;

    QTimer *m_timer;
    int m_schedstat = -1;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    qint64 m_lastWaitNs = 0;
    qint64 m_longestNs = 0;
    qint64 m_longestOwnNs = 0;
    int m_ticks = 0;
    std::vector<Gap> m_longGaps;
};

// The bytes of a firmware file of `blocks` 64-byte blocks (the last one its trailer) that passes
// the file checks.
QByteArray FirmwareFileBytes(int blocks);

// CPU time (user + system) of the whole process, all threads, in seconds.
double ProcessCpuSeconds();
// Resident set of the process now and at its peak, in MiB, from /proc/self/status.
double ResidentMiB();
double PeakResidentMiB();

} // namespace orsa::bench
