#pragma once

// The simulated sensor bus behind a pseudo-terminal: it frames the client's requests, hands them to
// the sensors whose line speed matches the client's, and writes their replies with wire timing and
// any injected fault. Its loop runs on a thread of its own; tests embed it in-process.

#include "Faults.h"
#include "PtyPort.h"
#include "SensorModel.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace orsa::sim {

// Who answers a broadcast that several sensors hear at the line speed.
enum class BroadcastMode {
    All,     // every sensor, one after the other, in the order they were added
    First,   // only the first of them in that order
    Collide, // all at once: their replies overlap on the line
};

const char *BroadcastModeName(BroadcastMode mode);
bool ParseBroadcastMode(const std::string &name, BroadcastMode &mode);

class PtyBus {
public:
    struct Options {
        std::string linkPath; // empty: no link, the client opens slavePath()
        int replyDelayMs = 5;
        BroadcastMode broadcast = BroadcastMode::All;
        // The sensors' transceivers listen again only this long after a reply has left: bytes that
        // arrive sooner are lost. 0: at once.
        int turnaroundMs = 0;
        // The client's adapter hands every byte it sends back to it, ahead of any reply (a two-wire
        // converter without echo suppression).
        bool echo = false;
    };

    explicit PtyBus(Options options);
    ~PtyBus();
    PtyBus(const PtyBus &) = delete;
    PtyBus &operator=(const PtyBus &) = delete;

    // Sensors are added before start. replyDelayMs is this sensor's own pause between request and
    // reply; -1 takes the bus's (Options::replyDelayMs, setReplyDelay).
    void addSensor(const SensorModel &sensor, int replyDelayMs = -1);

    // Creates the pseudo-terminal and the link, then starts serving.
    bool start(std::string *error = nullptr);
    // Stops serving, closes the pseudo-terminal and removes the link.
    void stop();

    std::string linkPath() const;
    std::string slavePath() const;

    // The port vanishes under the client: the pseudo-terminal is closed and the link removed.
    void drop();
    // A new pseudo-terminal behind the same link, as when a USB adapter is plugged in again.
    bool restore(std::string *error = nullptr);
    bool isDropped() const;

    void setFault(const FaultSpec &fault);
    void clearFault() { setFault(FaultSpec{}); }
    FaultSpec fault() const;
    void setReplyDelay(int milliseconds);
    void setBroadcastMode(BroadcastMode mode);
    void setEcho(bool echo);
    bool echo() const;

    // Runs fn on the first sensor whose current address is address, under the bus lock.
    // Returns false when there is none.
    template <typename Fn> bool withSensor(uint8_t address, Fn &&fn) {
        std::lock_guard lock(m_mutex);
        for (SensorModel &sensor : m_sensors)
            if (sensor.state().address == address) {
                fn(sensor);
                return true;
            }
        return false;
    }
    // Runs fn on all sensors (a std::vector<SensorModel>&), under the bus lock.
    template <typename Fn> void withSensors(Fn &&fn) {
        std::lock_guard lock(m_mutex);
        fn(m_sensors);
    }

    // Counters for tests: request frames seen, replies written.
    uint64_t framesSeen() const { return m_framesSeen; }
    uint64_t repliesWritten() const { return m_repliesWritten; }

private:
    using Clock = std::chrono::steady_clock;
    // A sensor's reply and the pause it takes before answering.
    struct Answer {
        Bytes bytes;
        int delayMs = 0;
    };
    struct PendingWrite {
        Clock::time_point due;
        Bytes bytes;
        bool endsReply = false;
    };

    void run();
    void wake();
    Clock::time_point nextDeadline(Clock::time_point now) const;
    void readInput(Clock::time_point now);
    void processInput(Clock::time_point now);
    void processFrame(const Bytes &frame, Clock::time_point now);
    std::vector<Answer> answersTo(const Bytes &frame, uint32_t baud);
    int replyDelayOf(std::size_t sensor) const;
    // command: the request's code, which a fault may be limited to.
    void schedule(std::vector<Answer> replies, uint8_t command, std::size_t requestBytes, uint32_t baud,
                  Clock::time_point now);
    void writeDue(Clock::time_point now);
    void writeAll(const Bytes &bytes);
    bool consumeFault();
    Clock::duration interFrameGap() const;
    void closePort();

    mutable std::mutex m_mutex;
    Options m_options;
    std::vector<SensorModel> m_sensors;
    std::vector<int> m_replyDelays; // one per sensor, -1: the bus's
    FaultSpec m_fault;
    std::mt19937 m_faultDraw; // picks the replies of a 1-in-N fault, seeded by setFault
    PtyPort m_port;
    std::string m_linkTarget; // what the link points at while it is ours
    bool m_dropped = false;
    uint64_t m_generation = 0; // changes whenever the port is closed or replaced

    Bytes m_input;
    Clock::time_point m_lastInput{};
    std::deque<PendingWrite> m_pending;
    Clock::time_point m_lineFreeAt{};
    Bytes m_previousReply;
    Clock::time_point m_deafUntil{};

    int m_wakeFd = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::atomic<uint64_t> m_framesSeen{0};
    std::atomic<uint64_t> m_repliesWritten{0};
};

} // namespace orsa::sim
