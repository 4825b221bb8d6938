/*
 * Simulates a serial bus of sensors behind a pseudo-terminal. The worker thread loops in run():
 * readInput collects the client's bytes, processInput cuts them into frames, processFrame gets
 * answers from the sensors that accept them, schedule turns the answers into timed writes, and
 * writeDue sends those that have come due. Public methods and the worker share the state under
 * m_mutex. The worker waits without holding it, and an eventfd ends the wait early when the port
 * changes or the bus stops.
 */
#include "PtyBus.h"

#include "RequestFraming.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace orsa::sim {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kMinFrameGap = std::chrono::milliseconds(5);
constexpr auto kIdlePoll = std::chrono::milliseconds(200);

Clock::duration millis(double ms) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
}

// A deadline already past gives a negative duration; it is raised to zero, since ppoll rejects a
// negative time. 1.5 s becomes {1, 500000000}.
timespec toTimespec(Clock::duration duration) {
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(duration, Clock::duration{}));
    return timespec{static_cast<time_t>(ns.count() / 1000000000), static_cast<long>(ns.count() % 1000000000)};
}

} // namespace

const char *BroadcastModeName(BroadcastMode mode) {
    switch (mode) {
    case BroadcastMode::First:
        return "first";
    case BroadcastMode::Collide:
        return "collide";
    case BroadcastMode::All:
        break;
    }
    return "all";
}

// An unknown name leaves `mode` untouched.
bool ParseBroadcastMode(const std::string &name, BroadcastMode &mode) {
    for (BroadcastMode candidate : {BroadcastMode::All, BroadcastMode::First, BroadcastMode::Collide})
        if (name == BroadcastModeName(candidate)) {
            mode = candidate;
            return true;
        }
    return false;
}

PtyBus::PtyBus(Options options) : m_options(std::move(options)) {
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

PtyBus::~PtyBus() {
    stop();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void PtyBus::addSensor(const SensorModel &sensor, int replyDelayMs) {
    std::lock_guard lock(m_mutex);
    // Both vectors grow together: a sensor and its delay share one index.
    m_sensors.push_back(sensor);
    m_replyDelays.push_back(replyDelayMs);
}

int PtyBus::replyDelayOf(std::size_t sensor) const {
    const int own = m_replyDelays[sensor];
    // A negative own delay means the bus-wide one, so a later setReplyDelay reaches that sensor
    // too. Zero is a delay of its own.
    return own >= 0 ? own : m_options.replyDelayMs;
}

bool PtyBus::start(std::string *error) {
    // The thread stays joinable until stop() joins it, so starting again changes nothing, even
    // while the port is dropped.
    if (m_thread.joinable())
        return true;
    if (!restore(error))
        return false;
    // A previous stop() leaves the flag set, and run() would return at once.
    m_stop = false;
    m_thread = std::thread([this] { run(); });
    return true;
}

void PtyBus::stop() {
    m_stop = true;
    wake();
    // Joined before the lock is taken: the worker needs m_mutex to finish its round, so holding it
    // here would deadlock.
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard lock(m_mutex);
    closePort();
}

std::string PtyBus::linkPath() const {
    std::lock_guard lock(m_mutex);
    return m_options.linkPath;
}

std::string PtyBus::slavePath() const {
    std::lock_guard lock(m_mutex);
    return m_port.slavePath();
}

// Closes the port but leaves the worker running, so restore() can bring the bus back without a new
// start().
void PtyBus::drop() {
    {
        std::lock_guard lock(m_mutex);
        closePort();
        m_dropped = true;
    }
    wake();
}

// The old port is closed first, so a failure does not bring it back, and m_dropped then keeps its
// value.
bool PtyBus::restore(std::string *error) {
    {
        std::lock_guard lock(m_mutex);
        closePort();
        if (!m_port.open(error))
            return false;
        if (!m_options.linkPath.empty()) {
            if (!PlaceLink(m_port.slavePath(), m_options.linkPath, error)) {
                m_port.close();
                return false;
            }
            // Recorded only once the link is in place; while it is empty, closePort leaves the
            // link path alone.
            m_linkTarget = m_port.slavePath();
        }
        m_dropped = false;
    }
    wake();
    return true;
}

bool PtyBus::isDropped() const {
    std::lock_guard lock(m_mutex);
    return m_dropped;
}

// Caller holds the lock.
void PtyBus::closePort() {
    if (!m_linkTarget.empty())
        RemoveLink(m_options.linkPath, m_linkTarget);
    m_linkTarget.clear();
    m_port.close();
    // A reopened port may get the same descriptor number, so run() compares this count to notice
    // the change.
    ++m_generation;
    m_input.clear();
    m_pending.clear();
}

void PtyBus::setFault(const FaultSpec &fault) {
    std::lock_guard lock(m_mutex);
    m_fault = fault;
    // Seeding at each call starts the sequence afresh, so the same spec picks the same replies
    // again.
    m_faultDraw.seed(fault.seed);
}

FaultSpec PtyBus::fault() const {
    std::lock_guard lock(m_mutex);
    return m_fault;
}

void PtyBus::setReplyDelay(int milliseconds) {
    std::lock_guard lock(m_mutex);
    m_options.replyDelayMs = std::max(0, milliseconds);
}

void PtyBus::setBroadcastMode(BroadcastMode mode) {
    std::lock_guard lock(m_mutex);
    m_options.broadcast = mode;
}

void PtyBus::setEcho(bool echo) {
    std::lock_guard lock(m_mutex);
    m_options.echo = echo;
}

bool PtyBus::echo() const {
    std::lock_guard lock(m_mutex);
    return m_options.echo;
}

void PtyBus::wake() {
    const uint64_t one = 1;
    if (m_wakeFd >= 0 && ::write(m_wakeFd, &one, sizeof one) < 0 && errno != EAGAIN)
        return;
}

void PtyBus::run() {
    while (!m_stop) {
        int master;
        uint64_t generation;
        Clock::duration timeout;
        {
            std::lock_guard lock(m_mutex);
            master = m_port.master();
            generation = m_generation;
            const Clock::time_point now = Clock::now();
            timeout = nextDeadline(now) - now;
        }
        // Without an open port `master` is negative and the wake descriptor alone is polled.
        pollfd descriptors[2] = {{m_wakeFd, POLLIN, 0}, {master, POLLIN, 0}};
        const timespec wait = toTimespec(timeout);
        const int ready = ppoll(descriptors, master >= 0 ? 2 : 1, &wait, nullptr);
        if (ready > 0 && (descriptors[0].revents & POLLIN)) {
            uint64_t count;
            // Reading resets the eventfd's counter; left as it is, each following ppoll would
            // return immediately.
            if (::read(m_wakeFd, &count, sizeof count) < 0 && errno != EAGAIN)
                continue;
        }
        std::lock_guard lock(m_mutex);
        if (generation != m_generation) // the port was closed or replaced meanwhile
            continue;
        const Clock::time_point now = Clock::now();
        if (ready > 0 && master >= 0 && (descriptors[1].revents & POLLIN))
            readInput(now);
        // Runs after a plain timeout too, because silence on the line can itself complete a frame.
        processInput(now);
        writeDue(Clock::now());
    }
}

// Caller holds the lock.
Clock::time_point PtyBus::nextDeadline(Clock::time_point now) const {
    // The worker sleeps until the earliest of three moments: the idle limit, the first pending
    // write, or the end of the gap after the last input. The front of m_pending is the earliest
    // write, as schedule appends in rising order of time.
    Clock::time_point deadline = now + kIdlePoll;
    if (!m_pending.empty())
        deadline = std::min(deadline, m_pending.front().due);
    // The extra 200 microseconds put the wake-up past the gap, so processInput does not find it
    // just short.
    if (!m_input.empty())
        deadline = std::min(deadline, m_lastInput + interFrameGap() + std::chrono::microseconds(200));
    return deadline;
}

// A few character times at the client's speed, never less than kMinFrameGap.
Clock::duration PtyBus::interFrameGap() const {
    // At 9600 baud 4 bytes take about 4.2 ms, so the 5 ms minimum holds; at 2400 baud they take
    // about 16.7 ms and that counts.
    return std::max<Clock::duration>(kMinFrameGap, millis(WireTimeMs(4, m_port.lineBaud())));
}

void PtyBus::readInput(Clock::time_point now) {
    uint8_t buffer[1024];
    for (;;) {
        const ssize_t count = ::read(m_port.master(), buffer, sizeof buffer);
        if (count <= 0)
            break;
        // The adapter's echo comes back as the bytes leave, whoever listens on the line.
        if (m_options.echo)
            writeAll(Bytes(buffer, buffer + count));
        // Bytes that come during the turnaround after a reply are still read, and echoed if the
        // echo is on, but they do not reach m_input.
        if (now < m_deafUntil)
            continue; // no transceiver listens yet
        m_input.insert(m_input.end(), buffer, buffer + count);
        m_lastInput = now;
    }
}

void PtyBus::processInput(Clock::time_point now) {
    while (!m_input.empty()) {
        const bool gapElapsed = now - m_lastInput >= interFrameGap();
        const FrameScan scan = ScanRequest(m_input.data(), m_input.size(), gapElapsed);
        // The bytes stay in m_input until more arrive or the gap has elapsed.
        if (scan.kind == FrameScan::NeedMore)
            return;
        const auto end = m_input.begin() + static_cast<std::ptrdiff_t>(scan.length);
        const Bytes frame(m_input.begin(), end);
        // Taken out before processFrame runs, which may clear m_input through closePort; `frame`
        // is a copy for the same reason. Each scan other than NeedMore must have a positive
        // length, or this loop would not end.
        m_input.erase(m_input.begin(), end);
        if (scan.kind == FrameScan::Frame)
            processFrame(frame, now); // may drop the port, and the input with it
    }
}

void PtyBus::processFrame(const Bytes &frame, Clock::time_point now) {
    ++m_framesSeen;
    // The speed is taken when the request arrives: a sensor at another speed hears only noise.
    const uint32_t baud = m_port.lineBaud();
    const bool heard = std::any_of(m_sensors.begin(), m_sensors.end(), [&](const SensorModel &sensor) {
        return sensor.state().baud == baud && sensor.accepts(frame.data(), frame.size());
    });
    // A request no sensor hears uses up neither a fault nor the drop count.
    if (!heard)
        return;
    const uint8_t command = frame.size() > 2 ? frame[2] : 0;
    if (m_fault.kind == FaultKind::Silence && m_fault.meets(command) && consumeFault())
        return;
    // With dropAfter 2 the test sees 2, 1 and 0: two heard requests pass and the third closes the
    // port. The fault is then cleared, so a restored port answers normally.
    if (m_fault.kind == FaultKind::Drop && m_fault.dropAfter-- <= 0) {
        m_fault = FaultSpec{};
        closePort();
        m_dropped = true;
        return;
    }
    std::vector<Answer> replies = answersTo(frame, baud);
    if (!replies.empty())
        schedule(std::move(replies), command, frame.size(), baud, now);
}

std::vector<PtyBus::Answer> PtyBus::answersTo(const Bytes &frame, uint32_t baud) {
    std::vector<Answer> replies;
    for (std::size_t i = 0; i < m_sensors.size(); ++i) {
        SensorModel &sensor = m_sensors[i];
        if (sensor.state().baud != baud || !sensor.accepts(frame.data(), frame.size()))
            continue;
        if (auto reply = sensor.handle(frame))
            replies.push_back(Answer{std::move(*reply), replyDelayOf(i)});
        // Stops at the first sensor that accepts the request, even if it gave no reply; the
        // sensors after it do not handle the request at all.
        if (m_options.broadcast == BroadcastMode::First)
            break;
    }
    if (m_options.broadcast != BroadcastMode::Collide || replies.size() < 2)
        return replies;
    // Overlapping replies garble each other from the moment the quickest sensor starts.
    std::vector<Bytes> overlapping;
    int quickest = replies.front().delayMs;
    for (const Answer &answer : replies) {
        overlapping.push_back(answer.bytes);
        quickest = std::min(quickest, answer.delayMs);
    }
    // The merged bytes form one answer, so a fault counts them as a single reply.
    return {Answer{MergeCollision(overlapping), quickest}};
}

// Each reply leaves after the request has crossed the line, its sensor's reply delay and its own
// time on the line; the line carries one reply after the other, the quickest sensor's first.
void PtyBus::schedule(std::vector<Answer> replies, uint8_t command, std::size_t requestBytes, uint32_t baud,
                      Clock::time_point now) {
    // Stable, so sensors with equal delays answer in the order they were added.
    std::stable_sort(replies.begin(), replies.end(),
                     [](const Answer &a, const Answer &b) { return a.delayMs < b.delayMs; });
    const Clock::time_point requestEnd = now + millis(WireTimeMs(requestBytes, baud));
    // Starting from the end of the last scheduled reply keeps a new one from overlapping it.
    Clock::time_point start = m_lineFreeAt;
    for (const Answer &answer : replies) {
        const Bytes &reply = answer.bytes;
        start = std::max(start, requestEnd + std::chrono::milliseconds(answer.delayMs));
        // Copied first, because consumeFault resets m_fault when it uses up the last affected
        // reply.
        const FaultSpec fault = m_fault;
        // Silence is consumed in processFrame, before any answer exists, and must not be counted
        // again here.
        const bool faulty = fault.kind != FaultKind::Silence && fault.meets(command) && consumeFault();
        const std::vector<WireChunk> chunks =
            ShapeReply(reply, faulty ? fault : FaultSpec{}, m_previousReply);
        for (std::size_t i = 0; i < chunks.size(); ++i) {
            const WireChunk &chunk = chunks[i];
            // A chunk is due when its last byte has crossed the line. At 9600 baud, with the line
            // free, a 6-byte request (6.25 ms), a 10 ms delay and a 12-byte reply in one chunk
            // without a pause (12.5 ms) give 28.75 ms after `now`.
            start +=
                std::chrono::milliseconds(chunk.gapBeforeMs) + millis(WireTimeMs(chunk.bytes.size(), baud));
            m_pending.push_back(PendingWrite{start, chunk.bytes, i + 1 == chunks.size()});
        }
        // The reply is kept as the sensors gave it, without the fault's changes.
        m_previousReply = reply;
    }
    m_lineFreeAt = start;
}

// Counts one affected reply. Returns whether a fault applies to it.
bool PtyBus::consumeFault() {
    if (m_fault.kind == FaultKind::None)
        return false;
    // Replies the draw passes over do not lower `remaining`.
    if (m_fault.oneIn > 1 && m_faultDraw() % static_cast<uint32_t>(m_fault.oneIn) != 0)
        return false;
    // A `remaining` of 1 falls to 0 and clears the fault, yet this reply is still affected. Zero
    // or a negative value is not counted down.
    if (m_fault.remaining > 0 && --m_fault.remaining == 0)
        m_fault = FaultSpec{};
    return true;
}

// Caller holds the lock.
void PtyBus::writeAll(const Bytes &bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(m_port.master(), bytes.data() + written, bytes.size() - written);
        if (count <= 0)
            break; // the client does not read: what does not fit is lost, as on a real line
        written += static_cast<std::size_t>(count);
    }
}

void PtyBus::writeDue(Clock::time_point now) {
    while (!m_pending.empty() && m_pending.front().due <= now) {
        writeAll(m_pending.front().bytes);
        // Only a reply's last chunk counts it and starts the deaf time, so the pause inside a
        // split reply does not.
        if (m_pending.front().endsReply) {
            ++m_repliesWritten;
            m_deafUntil = now + std::chrono::milliseconds(m_options.turnaroundMs);
        }
        m_pending.pop_front();
    }
}

} // namespace orsa::sim
